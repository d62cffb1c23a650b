/*
 * Builds one row of buttons inside a scroll area and restyles it from the workspace's current
 * state. The constructor creates the buttons once, through a helper that ties a click to a member
 * function; refresh() then decides which are visible and sets their colours, icons and widths. The
 * bar keeps no plan data of its own: a click reads the workspace at that moment and passes the
 * work to it or to FloorEditActions. It connects to no signal of the workspace, so a change of
 * floor, tables or theme shows here after the next refresh().
 */
#include "views/restaurant/floor_architect_toolbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScroller>
#include <QPushButton>
#include <QScrollArea>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "providers/settings_provider.h"
#include "views/restaurant/floor_edit_actions.h"
#include "views/restaurant/floor_edit_style.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace FloorEditStyle;
using CartViews::colourText;
using CartViews::withAlpha;

namespace {

// The height is the sum of its parts: 4 above the buttons, 44 of button, 3 below and 1 for the
// bottom border make 52. A change to one of them needs the others adjusted, or the buttons are
// cut.
constexpr int kBarHeight = 52;
constexpr int kButtonHeight = 44;

} // namespace

FloorArchitectToolbar::FloorArchitectToolbar(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorArchitectToolbar"));
    // A plain QWidget subclass does not paint the background and border of its style sheet without
    // this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedHeight(kBarHeight);
    auto* outer = new QHBoxLayout(this);
    // The one pixel at the bottom keeps the scroll area off the border line that refresh() draws.
    outer->setContentsMargins(0, 0, 0, 1);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("floorArchitectScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A thin bar under the buttons would cut them on a 52-high strip: the row is swiped or
    // scrolled with the wheel instead.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    QScroller::grabGesture(_scroll->viewport(), QScroller::TouchGesture);
    outer->addWidget(_scroll);

    _row = new QWidget(_scroll);
    _row->setObjectName(QStringLiteral("floorArchitectRow"));
    auto* row = new QHBoxLayout(_row);
    row->setContentsMargins(12, 4, 12, 3);
    row->setSpacing(8);
    // A left-to-right mark holds the plus before its word: under Arabic the paragraph runs right
    // to left and would put it after ("Table +").
    const QChar ltr(0x200E);
    _addTable = addButton(QStringLiteral("floorArchitectAddTable"), ltr + QStringLiteral("+ Table"), &FloorArchitectToolbar::addTable);
    _addBilliard = addButton(QStringLiteral("floorArchitectAddBilliard"), ltr + QStringLiteral("+ Billard"), &FloorArchitectToolbar::addBilliard);
    _addConsole = addButton(QStringLiteral("floorArchitectAddConsole"), ltr + QStringLiteral("+ PS5 / VIP"), &FloorArchitectToolbar::addConsole);
    _addFloor = addButton(QStringLiteral("floorArchitectAddFloor"), ltr + QStringLiteral("+ Salle"), &FloorArchitectToolbar::addFloor);
    _arrange = addButton(QStringLiteral("floorArchitectArrange"), QStringLiteral("Réorganiser"), &FloorArchitectToolbar::arrange);
    _snap = addButton(QStringLiteral("floorArchitectSnap"), QStringLiteral("Alignement grille"), &FloorArchitectToolbar::toggleSnap);
    _snap->setCheckable(true);
    _fullEditor = addButton(QStringLiteral("floorArchitectFullEditor"), QStringLiteral("Éditeur Complet"), &FloorArchitectToolbar::openFullEditor);
    _done = addButton(QStringLiteral("floorArchitectDone"), QStringLiteral("Terminer"), &FloorArchitectToolbar::finish);
    // Added after the last button, so spare width gathers behind the row instead of spreading the
    // buttons apart on a wide screen.
    row->addStretch(1);
    _scroll->setWidget(_row);
    refresh();
}

// Appends to the row's layout, so the order of the calls is the order on screen, and both _row and
// its layout must exist first. The event filter is what lets eventFilter() see the button gain
// focus.
QPushButton* FloorArchitectToolbar::addButton(const QString& name, const QString& text, void (FloorArchitectToolbar::*action)())
{
    auto* button = new QPushButton(text, _row);
    button->setObjectName(name);
    button->setFixedHeight(kButtonHeight);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setIconSize(QSize(18, 18));
    button->installEventFilter(this);
    // The bar is the connection's context, so the slot goes away with it. Nothing is touched after
    // the action returns, which matters when an action leads to the bar being deleted.
    connect(button, &QPushButton::clicked, this, [this, action] {
        SoundService::instance().playClick();
        (this->*action)();
    });
    _row->layout()->addWidget(button);
    return button;
}

bool FloorArchitectToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // A button reached by the keyboard is brought into view, its focus ring with it.
    if (event->type() == QEvent::FocusIn) {
        if (auto* button = qobject_cast<QPushButton*>(watched); button && button->parentWidget() == _row)
            _scroll->ensureWidgetVisible(button, 8, 0);
    }
    // The focus event is only observed, not consumed: the button still receives it and draws its
    // ring.
    return QWidget::eventFilter(watched, event);
}

// Safe to repeat: it derives the whole look from the workspace and adds nothing. With no floor,
// the table, leisure and arrange buttons are hidden while "+ Salle" stays, so a first floor can be
// created. With a floor but no tables shown, only arranging is withheld from the floor's own
// actions, apart from the leisure pair, which also needs the billiard add-on.
void FloorArchitectToolbar::refresh()
{
    const FloorPlanFrame& frame = _workspace.frame();
    const bool floor = frame.floor.has_value();
    const bool leisure = floor && _workspace.settings().billiardAddonEnabled();
    _addTable->setVisible(floor);
    _addBilliard->setVisible(leisure);
    _addConsole->setVisible(leisure);
    _arrange->setVisible(floor && !frame.shown.isEmpty());

    // The selectors go by object name so that the buttons inside do not inherit these rules. The
    // names must match those set in the constructor.
    setStyleSheet(QStringLiteral("#floorArchitectToolbar { background: %1; border-bottom: 1px solid %2; }"
                                 "#floorArchitectScroll, #floorArchitectRow { background: transparent; }")
                      .arg(colourText(AppTheme::tableHeaderOf(this)), colourText(AppTheme::borderOf(this))));
    const QColor muted = AppTheme::textMutedOf(this);
    filled(_addTable, kGreen, kButtonHeight);
    _addTable->setIcon(glyphIcon(QStringLiteral("add"), Qt::white, 18));
    filled(_addBilliard, kTeal, kButtonHeight);
    _addBilliard->setIcon(glyphIcon(QStringLiteral("fiber_manual_record"), Qt::white, 18));
    outlined(_addConsole, kButtonHeight);
    _addConsole->setIcon(glyphIcon(QStringLiteral("sports_esports"), kIndigo, 18));
    outlined(_addFloor, kButtonHeight);
    _addFloor->setIcon(glyphIcon(QStringLiteral("business"), kBlue, 18));
    outlined(_arrange, kButtonHeight);
    _arrange->setIcon(glyphIcon(QStringLiteral("auto_awesome"), kAmber, 18));

    const bool snap = _workspace.snapToGrid();
    // A click has already flipped the checkable button by itself; this puts it back in line with
    // the workspace, which holds the real value. setChecked() does not emit clicked, so
    // toggleSnap() is not run again.
    _snap->setChecked(snap);
    _snap->setIcon(glyphIcon(QStringLiteral("grid_view"), snap ? kBlue : muted, 18));
    // With the grid on, the border is already blue, so the focus ring takes the text colour to
    // stand out; with it off, the ring is blue.
    _snap->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 4px 12px; font-weight: 700; }"
                                        "QPushButton:focus { border: 2px solid %4; }")
                             .arg(colourText(snap ? withAlpha(kBlue, 0.14) : AppTheme::cardOf(this)), colourText(snap ? kBlue : AppTheme::textOf(this)),
                                  colourText(snap ? kBlue : AppTheme::borderOf(this)), colourText(snap ? AppTheme::textOf(this) : kBlue)));
    _snap->setAccessibleDescription(snap ? QStringLiteral("selected") : QString());

    outlined(_fullEditor, kButtonHeight);
    _fullEditor->setIcon(glyphIcon(QStringLiteral("tune"), muted, 18));
    filled(_done, kAmber, kButtonHeight);
    _done->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 18));
    // Comes last because the size hint depends on the styles and icons set above. The minimum
    // stops the layout from squeezing the labels: on a narrow screen the row outgrows the bar and
    // scrolls.
    for (QPushButton* button : _row->findChildren<QPushButton*>())
        button->setMinimumWidth(button->sizeHint().width());
}

void FloorArchitectToolbar::addTable()
{
    _workspace.quickAddTable();
}

void FloorArchitectToolbar::addBilliard()
{
    // A copy, not a reference as in refresh(): the floor and the table list handed on stay intact
    // even if the workspace replaces its frame during the call.
    const FloorPlanFrame frame = _workspace.frame();
    if (frame.floor)
        FloorEditActions::quickAddLeisureTable(_workspace, *frame.floor, frame.shown, TableKind::billiardPool);
}

void FloorArchitectToolbar::addConsole()
{
    const FloorPlanFrame frame = _workspace.frame();
    if (frame.floor)
        FloorEditActions::quickAddLeisureTable(_workspace, *frame.floor, frame.shown, TableKind::consoleVip);
}

void FloorArchitectToolbar::addFloor()
{
    _workspace.quickCreateFloor();
}

void FloorArchitectToolbar::arrange()
{
    const FloorPlanFrame frame = _workspace.frame();
    if (frame.floor)
        FloorEditActions::autoArrange(_workspace, *frame.floor, frame.shown);
}

void FloorArchitectToolbar::toggleSnap()
{
    // Changing the setting can set off handlers elsewhere, so the bar is redrawn only if it still
    // exists when the setter returns.
    QPointer<FloorArchitectToolbar> self(this);
    _workspace.setSnapToGrid(!_workspace.snapToGrid());
    if (self)
        refresh();
}

void FloorArchitectToolbar::openFullEditor()
{
    _workspace.openFullEditor();
}

void FloorArchitectToolbar::finish()
{
    _workspace.setEditMode(false);
    _workspace.setInspectorOpen(false);
}
