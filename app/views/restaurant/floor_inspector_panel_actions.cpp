/*
 * Turns presses and keys on the service list into changes of the selected table, the cart and the
 * workspace. Mouse events of the list's viewport come in through `eventFilter`, which pairs a
 * release with its press by the check's key, then hands the row to `previewTable`, `clearTable` or
 * `openCheck`. Those check the row first and copy what they need out of the model, since what they
 * call can redraw it. Showing a table on another floor goes through `reachFloorOf`, whose answer
 * must be tested before the panel is touched again.
 */
#include "views/restaurant/floor_inspector_panel.h"

#include <exception>
#include <utility>

#include <QDebug>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>

#include "core/services/sound_service.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/floor_service_check_delegate.h"
#include "views/restaurant/floor_service_checks.h"
#include "views/restaurant/table_action_dialog.h"
#include "views/widgets/cart_panel_support.h"

// What the service inspector's rows and keys do.

void FloorInspectorPanel::closePanel()
{
    _workspace.setInspectorOpen(false);
}

// A table without a floor, or on the floor already shown, needs no switch and gives true at once.
// With the plan on floor A and a table of floor B, B is selected and the answer is whether the
// panel outlived it.
bool FloorInspectorPanel::reachFloorOf(const RestaurantTable& table)
{
    const FloorPlanFrame& frame = _workspace.frame();
    const QString onShow = frame.floor ? frame.floor->id : QString();
    if (table.floorId.isEmpty() || table.floorId == onShow)
        return true;
    // Selecting a floor can redraw the workspace and destroy this panel before the call returns:
    // after it only this guard is read, no member.
    QPointer<FloorInspectorPanel> self(this);
    _workspace.restaurant().selectFloor(table.floorId);
    return !self.isNull();
}

void FloorInspectorPanel::openCheck(int row)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    SoundService::instance().playClick();
    // A copy, so that the table stays readable when the floor switch refills the model or takes it
    // away with the panel.
    const FloorServiceCheck check = _model->check(row);
    if (check.kind == FloorServiceCheck::Kind::counter) {
        openCounterTicket(check);
        return;
    }
    // The floor's switch redraws the plan: the table is entered only if the panel is still there.
    FloorPlanWorkspace& workspace = _workspace;
    if (!reachFloorOf(check.table))
        return;
    workspace.enterTable(check.table);
}

void FloorInspectorPanel::openCounterTicket(const FloorServiceCheck& check)
{
    FloorPlanWorkspace& workspace = _workspace;
    // Tab positions shift as tabs close, so a ticket with an id is looked up again: recorded at 2,
    // it is found at 1 once a tab before it has gone. Without an id, the recorded position is used
    // as it is.
    const int index = check.tabId.isEmpty() ? check.tabIndex : workspace.cart().indexOfTab(check.tabId);
    // Closed since the last redraw: nothing to go back to.
    if (index < 0) {
        refresh();
        return;
    }
    workspace.cart().selectTab(index);
    workspace.restaurant().selectTable(std::nullopt);
    workspace.setInspectorOpen(false);
    workspace.backToCounter();
}

void FloorInspectorPanel::previewTable(int row)
{
    // The range is tested before `check(row)` reads the model. Counter tickets stop here too,
    // having no table to preview.
    if (row < 0 || row >= _model->rowCount() || _model->check(row).kind != FloorServiceCheck::Kind::table)
        return;
    SoundService::instance().playClick();
    const RestaurantTable table = _model->check(row).table;
    FloorPlanWorkspace& workspace = _workspace;
    if (!reachFloorOf(table))
        return;
    // The provider's current table is preferred to the row's copy, which may be older; the copy
    // serves when the id is no longer found.
    workspace.restaurant().selectTable(workspace.restaurant().findTableById(table.id).value_or(table));
}

void FloorInspectorPanel::clearTable(int row)
{
    if (row < 0 || row >= _model->rowCount() || _model->check(row).kind != FloorServiceCheck::Kind::table)
        return;
    SoundService::instance().playClick();
    const FloorServiceCheck check = _model->check(row);
    // Qt does not support exceptions passing through its event loop, so a failure ends here as a
    // log line and a notice.
    try {
        TableActionDialog::confirmAndClearTable(_workspace.cart(), this, _workspace.restaurant(), check.table, check.amount);
    } catch (const std::exception& error) {
        qWarning() << "[FloorInspector] table not cleared:" << check.table.id << error.what();
        CartViews::showNotice(this, QStringLiteral("La table ") + check.table.name + QStringLiteral(" n'a pas pu être libérée."),
            CartViews::NoticeTone::error, 3000);
    }
}

bool FloorInspectorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = _list->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton)
            _pressedKey = index.isValid() ? _model->check(index.row()).key() : QString();
        // The press is only noted: the list still receives it for its own handling.
        return false;
    }
    if (watched == _list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = _list->indexAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !index.isValid())
            return false;
        // Emptied as it is read, so one press serves one release. Pressed on one check and
        // released on another, the keys differ: the release is swallowed and nothing opens.
        const QString pressed = std::exchange(_pressedKey, QString());
        if (pressed.isEmpty() || pressed != _model->check(index.row()).key())
            return true;
        const QRect rowRect = _list->visualRect(index);
        // The spacing under a row is no part of it.
        if (!FloorServiceCheckDelegate::cardRect(rowRect).contains(mouse->position().toPoint()))
            return true;
        _list->setCurrentIndex(index);
        const int row = index.row();
        switch (FloorServiceCheckDelegate::hitAt(_model->check(row), rowRect, _list->layoutDirection(), mouse->position().toPoint())) {
        case FloorServiceCheckDelegate::Hit::actions:
            previewTable(row);
            break;
        case FloorServiceCheckDelegate::Hit::clear:
            clearTable(row);
            break;
        case FloorServiceCheckDelegate::Hit::row:
            openCheck(row);
            break;
        }
        return true;
    }
    if (watched == _list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (_list->currentIndex().isValid())
                openCheck(_list->currentIndex().row());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closePanel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FloorInspectorPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        closePanel();
        event->accept();
        return;
    }
    // With no current row, Down starts at the first and Up at the last, row 4 of 5. A row already
    // current stays so, and only the focus moves to the list.
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && _list->isVisible() && _model->rowCount() > 0) {
        _list->setFocus(Qt::TabFocusReason);
        if (!_list->currentIndex().isValid())
            _list->setCurrentIndex(_model->index(event->key() == Qt::Key_Down ? 0 : _model->rowCount() - 1));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
