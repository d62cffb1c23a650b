/*
 * Fills the edit panel with a summary of the current floor and two actions, closing the panel and
 * adding a table. The constructor creates the widgets once, with their fixed texts and
 * connections, and ends with refresh(). That method reads the workspace's current frame and
 * rewrites the floor name, the totals, the fonts and the theme colours, so it can be called again
 * after each change. The buttons change nothing here themselves: they pass the request to the
 * workspace, which is held by reference and must outlive this widget.
 */
#include "views/restaurant/floor_edit_floor_summary.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "views/restaurant/floor_edit_style.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

// The widgets belong to this one or to its card through their parent, so Qt deletes them along
// with it.
FloorEditFloorSummary::FloorEditFloorSummary(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorEditFloorSummary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    _icon = new QLabel(this);
    _title = new QLabel(QStringLiteral("ÉDITION DU PLAN"), this);
    _title->setObjectName(QStringLiteral("floorEditSummaryTitle"));
    _close = new QPushButton(this);
    _close->setObjectName(QStringLiteral("floorEditSummaryClose"));
    _close->setToolTip(QStringLiteral("Fermer le panneau"));
    _close->setAccessibleName(QStringLiteral("Fermer le panneau"));
    _close->setFixedSize(44, 44);
    header->addWidget(_icon);
    // The title takes the spare width, which keeps the close button at the right edge.
    header->addWidget(_title, 1);
    header->addWidget(_close);
    column->addLayout(header);

    _card = new QFrame(this);
    _card->setObjectName(QStringLiteral("floorEditSummaryCard"));
    auto* card = new QVBoxLayout(_card);
    card->setContentsMargins(14, 14, 14, 14);
    card->setSpacing(6);
    _floorName = new QLabel(_card);
    _floorName->setObjectName(QStringLiteral("floorEditSummaryFloor"));
    // A long floor name continues on a second line, so it does not widen the panel.
    _floorName->setWordWrap(true);
    _counts = new QLabel(_card);
    _counts->setObjectName(QStringLiteral("floorEditSummaryCounts"));
    _counts->setWordWrap(true);
    card->addWidget(_floorName);
    card->addWidget(_counts);
    column->addWidget(_card);

    _help = new QLabel(QStringLiteral("Touchez une table sur le plan pour modifier son nom, sa forme ou ses places, ou glissez-la directement à son emplacement."), this);
    _help->setObjectName(QStringLiteral("floorEditSummaryHelp"));
    _help->setWordWrap(true);
    column->addWidget(_help);

    _addTable = new QPushButton(QStringLiteral("+ Ajouter une table"), this);
    _addTable->setObjectName(QStringLiteral("floorEditSummaryAddTable"));
    _addTable->setFixedHeight(52);
    column->addWidget(_addTable);
    // The stretch takes the height left over, so the content stays together at the top of a tall
    // panel.
    column->addStretch(1);

    // Only the workspace's inspector state is changed; this widget does not hide itself.
    connect(_close, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        _workspace.setInspectorOpen(false);
    });
    connect(_addTable, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        _workspace.quickAddTable();
    });
    // Comes last because refresh() writes to the widgets created above; until then the floor name
    // and the totals are empty.
    refresh();
}

// Colours are asked of the theme again on each call, so a changed theme shows after the next
// refresh. Repeated calls are harmless to the layout, since no widget is created here.
void FloorEditFloorSummary::refresh()
{
    const FloorPlanFrame& frame = _workspace.frame();
    const QColor muted = AppTheme::textMutedOf(this);
    _icon->setPixmap(glyphIcon(QStringLiteral("edit"), FloorEditStyle::kAmber, 20).pixmap(20, 20));
    // Starts from the label's present font and sets only size, weight and spacing, so the family
    // is kept. The other labels are handled the same way.
    QFont titleFont = _title->font();
    titleFont.setPointSizeF(12);
    titleFont.setWeight(QFont::ExtraBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    _title->setFont(titleFont);
    _title->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colourText(muted)));
    _close->setIcon(glyphIcon(QStringLiteral("close"), muted, 20));
    FloorEditStyle::outlined(_close, 44);

    // The id selector keeps the border on the card alone; a plain QFrame rule would also reach its
    // labels, as QLabel is a QFrame. The second rule lets the card's background show through them.
    _card->setStyleSheet(QStringLiteral("#floorEditSummaryCard { background: %1; border: 1px solid %2; border-radius: 12px; } QLabel { background: transparent; }")
                             .arg(colourText(AppTheme::tableHeaderOf(this)), colourText(AppTheme::borderOf(this))));
    // Without a floor the name falls back to "Salle".
    _floorName->setText(frame.floor ? frame.floor->name : QStringLiteral("Salle"));
    QFont nameFont = _floorName->font();
    nameFont.setPointSizeF(17);
    nameFont.setWeight(QFont::ExtraBold);
    _floorName->setFont(nameFont);
    _floorName->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colourText(AppTheme::textOf(this))));
    // Adds up the seats of the frame's shown tables: three tables of 4, 2 and 6 read as 3 tables
    // and 12 seats, and an empty floor as 0 and 0.
    qint64 seats = 0;
    for (const RestaurantTable& table : frame.shown)
        seats += table.seats;
    _counts->setText(QString::number(frame.shown.size()) + QStringLiteral(" table(s)  •  ") + QString::number(seats) + QStringLiteral(" places assises"));
    QFont countsFont = _counts->font();
    countsFont.setPointSizeF(13.5);
    countsFont.setWeight(QFont::Bold);
    _counts->setFont(countsFont);
    _counts->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colourText(muted)));

    QFont helpFont = _help->font();
    helpFont.setPointSizeF(13);
    _help->setFont(helpFont);
    _help->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colourText(muted)));

    // Without a floor there is nothing to add a table to, so the button is hidden.
    _addTable->setVisible(frame.floor.has_value());
    FloorEditStyle::filled(_addTable, FloorEditStyle::kGreen, 52);
}
