/*
 * Watches key presses across the application and turns two of them into actions on the floor plan.
 * The filter passes each press to handleWindowKey, which first rules out other windows and
 * dialogs, then closes the inspector or copies the selected table. A handled press is consumed;
 * the others travel on to the focused widget. Copying goes through duplicateTable, which the
 * workspace hook also reaches, so the _duplicating flag is shared by both routes.
 */
#include "views/restaurant/floor_plan_view.h"

#include <exception>
#include <functional>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "core/services/sound_service.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/widgets/cart_panel_support.h"

// The duplication of the selected table, and the keys the floor plan answers in its window:
// Ctrl+D (Meta+D) in edit mode, Escape over the inspector.

namespace {

// Sees the keys of the whole application, since they go to the focused widget, which may be
// anywhere in the window.
class WindowKeyFilter : public QObject {
public:
    WindowKeyFilter(std::function<bool(QObject*, QKeyEvent*)> handle, QObject* parent)
        : QObject(parent)
        , _handle(std::move(handle))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type test comes first because the cast is valid only for key events. Returning true
        // stops Qt from delivering the press further.
        return event->type() == QEvent::KeyPress && _handle(watched, static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QObject*, QKeyEvent*)> _handle;
};

} // namespace

void FloorPlanView::installWindowKeys()
{
    // A second filter would run the handler again for each press the first one lets through.
    if (_keysWatched)
        return;
    // The view is the parent, so the filter and its captured pointer go away with the view.
    _keysWatched = new WindowKeyFilter([this](QObject* watched, QKeyEvent* event) { return handleWindowKey(watched, event); }, this);
    qApp->installEventFilter(_keysWatched);
}

bool FloorPlanView::isTypingInField()
{
    // Walks up from the focused widget, and the nearest input field decides. A read-only field
    // does not count as typing, so the shortcut still works there.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            return !line->isReadOnly();
        if (auto* text = qobject_cast<QTextEdit*>(widget))
            return !text->isReadOnly();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            return !plain->isReadOnly();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
            return !spin->isReadOnly();
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return combo->isEditable();
    }
    return false;
}

bool FloorPlanView::handleWindowKey(QObject* watched, QKeyEvent* event)
{
    auto* target = qobject_cast<QWidget*>(watched);
    // Receivers that are not widgets are passed over, and so are keys for another window or while
    // the plan is hidden.
    if (!target || !isVisible() || target->window() != window())
        return false;
    // A dialog over the plan has the keys.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window())
        return false;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // With the inspector closed, Escape is left for whoever else handles it.
        if (!_workspace->inspectorOpen())
            return false;
        _workspace->setInspectorOpen(false);
        return true;
    }
    // Ignoring auto-repeat means that holding the keys down makes one copy, not a stream of them.
    if (event->isAutoRepeat() || !_workspace->editMode() || _duplicating || isTypingInField() || !mayAdminister())
        return false;
    if (event->key() != Qt::Key_D)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl or Meta is required and Alt or Shift rules it out: Ctrl+D passes, Ctrl+Shift+D does
    // not.
    if (!(modifiers & (Qt::ControlModifier | Qt::MetaModifier)) || (modifiers & (Qt::AltModifier | Qt::ShiftModifier)))
        return false;
    const std::optional<RestaurantTable> selected = _restaurant.selectedTable();
    const std::optional<Floor> floor = _restaurant.selectedFloor();
    // The selection can belong to a floor other than the one shown, and such a table is not
    // copied. With no floor selected, the selection alone is enough.
    if (!selected || (floor && selected->floorId != floor->id))
        return false;
    duplicateTable(*selected, 1);
    return true;
}

void FloorPlanView::duplicateTable(const RestaurantTable& table, int count)
{
    if (_duplicating)
        return;
    _duplicating = true;
    SoundService::instance().playClick();
    // The view may be gone once the provider returns, so the members are touched again only after
    // this pointer is checked.
    QPointer<FloorPlanView> self(this);
    QList<RestaurantTable> copies;
    // A failure leaves the list empty, so the flag below is still released and no success notice
    // appears.
    try {
        copies = _restaurant.duplicateTable(table, count, _workspace->snapToGrid());
    } catch (const std::exception& error) {
        qWarning() << "[FloorPlanView] table not duplicated:" << error.what();
    }
    if (!self)
        return;
    _duplicating = false;
    if (copies.isEmpty())
        return;
    // Loads the covers and name of the provider's current selection, or of the last copy when
    // nothing is selected.
    _workspace->takeTable(_restaurant.selectedTable().value_or(copies.last()));
    // Three copies named 8, 9 and 10 give "3 tables créées (8 à 10)"; a single copy names its
    // source instead.
    const QString text = copies.size() == 1
        ? QStringLiteral("Table ") + copies.first().name + QStringLiteral(" créée (copie de ") + table.name + QStringLiteral(")")
        : QString::number(copies.size()) + QStringLiteral(" tables créées (") + copies.first().name + QStringLiteral(" à ") + copies.last().name
            + QStringLiteral(")");
    CartViews::hideNotice(this);
    CartViews::showNotice(this, text, CartViews::NoticeTone::success, 3000, QColor(0x05, 0x96, 0x69));
}
