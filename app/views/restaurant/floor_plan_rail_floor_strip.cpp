#include "views/restaurant/floor_plan_rail_floor_strip.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScroller>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "config/app_theme.h"
#include "views/restaurant/floor_plan_status_filter_menu.h"
#include "views/restaurant/floor_plan_status_filter_pills.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

namespace {

QPushButton* stripButton(const QString& name, const QString& icon, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(glyphIcon(icon, AppTheme::textOf(parent), 18));
    button->setCursor(Qt::PointingHandCursor);
    CartViews::styleButton(button, Qt::transparent, AppTheme::textOf(parent), 44, AppTheme::borderOf(parent), true);
    // Whole labels: a strip short of room scrolls instead of cutting them. The bold face is
    // the widget's own, so that the width asked for is the width drawn.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

} // namespace

FloorPlanFloorStrip::FloorPlanFloorStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("floorPlanFloorStrip"));
    setFixedHeight(56);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A narrow strip scrolls sideways as a whole; a wide one only scrolls its pills.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    outer->addWidget(scroll);
    // A finger slides the row sideways.
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("floorPlanFloorStripRow"));
    content->setStyleSheet(QStringLiteral("#floorPlanFloorStripRow { background: transparent; }"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);

    _pills = new FloorStatusFilterPills(content);
    connect(_pills, &FloorStatusFilterPills::chosen, this, &FloorPlanFloorStrip::filterChosen);
    row->addWidget(_pills, 1);
    _menu = new FloorStatusFilterMenuButton(content);
    _menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(_menu, &FloorStatusFilterMenuButton::chosen, this, &FloorPlanFloorStrip::filterChosen);
    row->addWidget(_menu);
    _filterGap = new QWidget(content);
    _filterGap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(_filterGap, 1);

    // The open checks of the floor: read here, taken up in the tables' own menus.
    _checks = new QFrame(content);
    _checks->setObjectName(QStringLiteral("floorPlanOpenChecks"));
    _checks->setMinimumHeight(44);
    _checks->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* checksRow = new QHBoxLayout(_checks);
    checksRow->setContentsMargins(12, 0, 10, 0);
    checksRow->setSpacing(6);
    _checksIcon = new QLabel(_checks);
    checksRow->addWidget(_checksIcon);
    _checksLabel = new QLabel(_checks);
    QFont bold = _checksLabel->font();
    bold.setPixelSize(14);
    bold.setBold(true);
    _checksLabel->setFont(bold);
    checksRow->addWidget(_checksLabel);
    _checksBadge = new QLabel(_checks);
    _checksBadge->setObjectName(QStringLiteral("floorPlanOpenChecksCount"));
    _checksBadge->setAlignment(Qt::AlignCenter);
    _checksBadge->setMinimumWidth(24);
    _checksBadge->setFixedHeight(22);
    checksRow->addWidget(_checksBadge, 0, Qt::AlignVCenter);
    row->addWidget(_checks);

    _sections = stripButton(QStringLiteral("floor_plan_waiter_sections_btn"), QStringLiteral("group"), content);
    connect(_sections, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit sectionsRequested();
    });
    row->addWidget(_sections);
    _editor = stripButton(QStringLiteral("floorPlanEditorButton"), QStringLiteral("edit"), content);
    connect(_editor, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit editorRequested();
    });
    row->addWidget(_editor);
    _counter = stripButton(QStringLiteral("floorPlanBackToCounter"), QStringLiteral("takeout_dining"), content);
    _counter->setToolTip(QStringLiteral("À Emporter"));
    _counter->setAccessibleName(QStringLiteral("À Emporter"));
    connect(_counter, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit backToCounterRequested();
    });
    row->addWidget(_counter);
    scroll->setWidget(content);
}

void FloorPlanFloorStrip::setState(const State& state)
{
    const bool pills = !state.narrow && state.roomForPills;
    _pills->setVisible(pills);
    _filterGap->setVisible(!pills);
    _menu->setVisible(!pills);
    if (pills)
        _pills->setState(state.filter, state.metas);
    else
        _menu->setState(state.filter, state.metas, state.narrow);

    _checksLabel->setText(state.narrow ? QStringLiteral("Notes") : QStringLiteral("Notes Actives"));
    const QColor blue = AppTheme::accentBlueOf(this);
    const bool some = state.openChecks >= 1;
    _checksIcon->setPixmap(glyphIcon(QStringLiteral("receipt_long"), some ? blue : AppTheme::textMutedOf(this), 18).pixmap(18, 18));
    _checks->setStyleSheet(QStringLiteral("#floorPlanOpenChecks { background: %1; border: 1px solid %2; border-radius: 10px; } QLabel { color: %3; }")
                               .arg(colourText(AppTheme::cardOf(this)), colourText(some ? withAlpha(blue, 0.45) : AppTheme::borderOf(this)),
                                   colourText(AppTheme::textOf(this))));
    _checksBadge->setText(QString::number(state.openChecks));
    _checksBadge->setStyleSheet(some ? QStringLiteral("QLabel { background: %1; color: white; border-radius: 11px; padding: 0 7px; font-weight: bold; }").arg(colourText(QColor(0x25, 0x63, 0xEB)))
                                     : QStringLiteral("QLabel { background: %1; color: %2; border-radius: 11px; padding: 0 7px; font-weight: bold; }")
                                           .arg(colourText(withAlpha(AppTheme::borderOf(this), 0.6)), colourText(AppTheme::textMutedOf(this))));

    _sections->setVisible(state.showSections);
    _sections->setText(state.compactLabels ? QStringLiteral("Sections") : QStringLiteral("Sections Serveurs"));
    _editor->setVisible(state.showEditor);
    _editor->setText(state.compactLabels ? QStringLiteral("Éditer") : QStringLiteral("Éditer Plan"));
    // The sales screen's own bar names the counter at every width: here its icon suffices, and
    // leaves the status pills their room.
    _counter->setText(QString());
    // Held at their whole width: a strip short of room clips at its end instead of cutting
    // every label.
    for (QPushButton* button : {static_cast<QPushButton*>(_menu), _sections, _editor, _counter}) {
        button->setMinimumWidth(0);
        button->setMinimumWidth(button->sizeHint().width());
    }
}
