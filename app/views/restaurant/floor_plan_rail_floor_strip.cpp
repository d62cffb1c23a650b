/*
 * Lays out the floor plan's row of controls once, then lets setState decide what is shown and how
 * it looks. Choices leave as signals; the view switch and the edit look change only when setState
 * is called with the new state. setState goes through the filter, the edit title, the view switch,
 * the open checks and the action buttons, and ends with the minimum widths, which depend on the
 * labels and fonts set before. Those widths make the surrounding scroll area slide instead of
 * squeezing the labels.
 */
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

// Makes an outlined button without a label; setState sets its text where it has one, then its
// minimum width. Icon and colours come from the theme of `parent`.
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
    // The row keeps 48 after its margins of 4 above and below, enough for controls 44 high.
    setFixedHeight(56);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A narrow strip scrolls sideways as a whole; a wide one only scrolls its pills.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The row is stretched to the viewport while it fits and stays at its minimum width when it
    // does not, which is what lets it scroll.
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
    // Pills and menu are two forms of one filter and report through the same signal, so a listener
    // need not know which is shown.
    connect(_pills, &FloorStatusFilterPills::chosen, this, &FloorPlanFloorStrip::filterChosen);
    row->addWidget(_pills, 1);
    _menu = new FloorStatusFilterMenuButton(content);
    _menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(_menu, &FloorStatusFilterMenuButton::chosen, this, &FloorPlanFloorStrip::filterChosen);
    row->addWidget(_menu);
    // Takes up the free room when the menu stands in for the pills, so the buttons after it stay
    // at the far end.
    _filterGap = new QWidget(content);
    _filterGap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(_filterGap, 1);

    // In edit mode the filter gives way to the name of the floor being drawn.
    _editTitle = new QLabel(content);
    _editTitle->setObjectName(QStringLiteral("floorPlanEditTitle"));
    // A floor name that holds angle brackets is shown as written, not read as rich text.
    _editTitle->setTextFormat(Qt::PlainText);
    _editTitle->setMinimumHeight(44);
    QFont titleFont = _editTitle->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    _editTitle->setFont(titleFont);
    row->addWidget(_editTitle, 1);

    _switch = new QFrame(content);
    _switch->setObjectName(QStringLiteral("floorPlanViewSwitch"));
    _switch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* switchRow = new QHBoxLayout(_switch);
    switchRow->setContentsMargins(3, 3, 3, 3);
    switchRow->setSpacing(2);
    const auto segment = [this, switchRow](const QString& name, const QString& label) {
        auto* button = new QPushButton(label, _switch);
        button->setObjectName(name);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(38);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        switchRow->addWidget(button);
        return button;
    };
    _blueprint = segment(QStringLiteral("floorPlanView2D"), QStringLiteral("2D"));
    _gridView = segment(QStringLiteral("floorPlanViewGrid"), QStringLiteral("Grille"));
    // true asks for the blueprint, false for the grid; the look of the segments waits for
    // setState.
    connect(_blueprint, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit viewChosen(true);
    });
    connect(_gridView, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit viewChosen(false);
    });
    row->addWidget(_switch);

    // The open checks of the floor, on the button that shows or hides the inspector.
    _checks = new QPushButton(content);
    _checks->setObjectName(QStringLiteral("floorPlanOpenChecks"));
    _checks->setCursor(Qt::PointingHandCursor);
    _checks->setMinimumHeight(44);
    _checks->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(_checks, &QPushButton::clicked, this, [this] {
        CartViews::playClick(this);
        emit inspectorToggled();
    });
    // The button holds its own row of labels, but QPushButton's size hint counts only the button's
    // own text and icon, so setState has to take the minimum width from this layout.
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
    // Presses and hover then go straight to the button under the labels.
    for (QLabel* label : {_checksIcon, _checksLabel, _checksBadge})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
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
        emit editToggled();
    });
    row->addWidget(_editor);
    _counter = stripButton(QStringLiteral("floorPlanBackToCounter"), QStringLiteral("takeout_dining"), content);
    // The button carries an icon alone, so its name is given here for the tooltip and for screen
    // readers.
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
    const bool edit = state.editMode;
    // One of three takes the filter's place: the title in edit mode, the pills where there is
    // room, the menu otherwise. A strip that is not narrow but has no room for pills gets the menu
    // and the gap.
    const bool pills = !edit && !state.narrow && state.roomForPills;
    _pills->setVisible(pills);
    _menu->setVisible(!edit && !pills);
    _filterGap->setVisible(!edit && !pills && !state.narrow);
    if (pills)
        _pills->setState(state.filter, state.metas);
    else if (!edit)
        _menu->setState(state.filter, state.metas, state.narrow);

    const QColor amber(0xD9, 0x77, 0x06);
    _editTitle->setVisible(edit);
    if (edit) {
        const QString floor = state.floorName.isEmpty() ? QStringLiteral("Plan de salle") : state.floorName;
        _editTitle->setText(state.narrow ? QStringLiteral("Édition") : QStringLiteral("Édition · ") + floor);
        _editTitle->setStyleSheet(state.narrow
                ? QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 0 12px; }").arg(colourText(amber), colourText(withAlpha(amber, 0.14)))
                : QStringLiteral("QLabel { color: %1; padding: 0 4px; }").arg(colourText(AppTheme::textOf(this))));
        // Ignored lets the title take the free room without asking for any, so a long floor name
        // is clipped instead of pushing the buttons away; the tooltip holds the whole of it. The
        // narrow form is short and keeps its full width.
        _editTitle->setSizePolicy(state.narrow ? QSizePolicy::Fixed : QSizePolicy::Ignored, QSizePolicy::Fixed);
        _editTitle->setToolTip(state.narrow ? QString() : _editTitle->text());
    }

    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    _switch->setStyleSheet(QStringLiteral("#floorPlanViewSwitch { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(colourText(withAlpha(AppTheme::borderOf(this), 0.5)), colourText(AppTheme::borderOf(this))));
    for (QPushButton* segment : {_blueprint, _gridView}) {
        // Two booleans are compared: in blueprint view the first segment gives true == true and
        // the second false == true, in grid view the reverse, so one segment is selected at a
        // time.
        const bool selected = (segment == _blueprint) == state.blueprint;
        segment->setIcon(glyphIcon(segment == _blueprint ? QStringLiteral("dashboard") : QStringLiteral("grid_view"), selected ? blue : muted, 18));
        QFont font = segment->font();
        font.setBold(selected);
        segment->setFont(font);
        segment->setStyleSheet(selected
                ? QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-bottom: 2px solid %3; border-radius: 9px; padding: 0 12px; }")
                      .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::textOf(this)), colourText(withAlpha(Qt::black, 0.05)))
                : QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-radius: 9px; padding: 0 12px; }").arg(colourText(muted)));
        // These buttons are not made checkable, so the selection reaches screen readers through
        // the description.
        segment->setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    }

    _checks->setVisible(!edit);
    _checksLabel->setText(state.narrow ? QStringLiteral("Notes") : QStringLiteral("Notes Actives"));
    // Two flags give three looks: solid blue while the inspector is open, whatever the count; blue
    // accents when it is closed with at least one check; muted ones when there is none.
    const bool some = state.openChecks >= 1;
    const bool open = state.inspectorOpen;
    const QColor labelColour = open ? QColor(Qt::white) : AppTheme::textOf(this);
    _checksIcon->setPixmap(glyphIcon(QStringLiteral("receipt_long"), open ? QColor(Qt::white) : some ? blue : muted, 18).pixmap(18, 18));
    _checks->setStyleSheet(QStringLiteral("#floorPlanOpenChecks { background: %1; border: 1px solid %2; border-radius: 10px; } QLabel { color: %3; background: transparent; }")
                               .arg(colourText(open ? blue : AppTheme::cardOf(this)),
                                   colourText(open ? blue : some ? withAlpha(blue, 0.45) : AppTheme::borderOf(this)), colourText(labelColour)));
    _checksBadge->setText(QString::number(state.openChecks));
    _checksBadge->setStyleSheet(open ? QStringLiteral("QLabel { background: %1; color: white; border-radius: 11px; padding: 0 7px; font-weight: bold; }").arg(colourText(withAlpha(Qt::white, 0.25)))
            : some ? QStringLiteral("QLabel { background: %1; color: white; border-radius: 11px; padding: 0 7px; font-weight: bold; }").arg(colourText(QColor(0x25, 0x63, 0xEB)))
                   : QStringLiteral("QLabel { background: %1; color: %2; border-radius: 11px; padding: 0 7px; font-weight: bold; }")
                         .arg(colourText(withAlpha(AppTheme::borderOf(this), 0.6)), colourText(muted)));
    // Must follow the texts above: "Notes Actives" or a longer count widens the row of labels, and
    // the button would not grow by itself.
    _checks->setMinimumWidth(_checks->layout()->sizeHint().width());

    // Hidden while editing, whereas the editor button is not: it then reads "Terminer" and its
    // click reports editToggled again.
    _sections->setVisible(state.showSections && !edit);
    _sections->setText(state.compactLabels ? QStringLiteral("Sections") : QStringLiteral("Sections Serveurs"));
    _editor->setVisible(state.showEditor);
    if (edit) {
        _editor->setText(QStringLiteral("Terminer"));
        _editor->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 18));
        CartViews::styleButton(_editor, amber, Qt::white, 44, amber, true);
    } else {
        // Text, icon and style are all set again here, because a call in edit mode replaces them.
        _editor->setText(state.compactLabels ? QStringLiteral("Éditer") : QStringLiteral("Éditer Plan"));
        _editor->setIcon(glyphIcon(QStringLiteral("edit"), AppTheme::textOf(this), 18));
        CartViews::styleButton(_editor, Qt::transparent, AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
    }
    // The sales screen's own bar names the counter at every width: here its icon suffices, and
    // leaves the status pills their room.
    _counter->setText(QString());
    // Held at their whole width: a strip short of room clips at its end instead of cutting
    // every label.
    for (QPushButton* button : {static_cast<QPushButton*>(_menu), _sections, _editor, _counter, _blueprint, _gridView}) {
        // Cleared and measured afresh at each call, so a button that went from "Sections Serveurs"
        // to "Sections" can shrink again. This must come after the texts, fonts and styles are
        // set. The open checks button is left out, having taken its width from its own layout
        // above.
        button->setMinimumWidth(0);
        button->setMinimumWidth(button->sizeHint().width());
    }
}
