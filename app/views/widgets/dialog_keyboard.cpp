/*
 * Ties a dialog to the keyboard service found through its parent widget, and keeps the dialog's
 * width, its own key panel and its keyboard buttons in step with that service. The service's
 * changed signal drives it: buttons are repainted at each change, while the dialog is resized only
 * when the keys come up or go away. Resizing, scrolling, tap actions and the release of fields
 * wait for the next turn of the event loop, so they run after the event that caused them. Fields
 * and service are held through weak pointers, because either may be gone when such a delayed step
 * runs.
 */
#include "views/widgets/dialog_keyboard.h"

#include <algorithm>
#include <memory>

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "config/app_theme.h"
#include "providers/keyboard_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

QSize hostSize(const PosDialogShell* dialog)
{
    // The window under the dialog sets the limits, not the dialog's own size, which changes with
    // the keyboard. Without a parent a fixed size stands in, so the size checks still get an
    // answer.
    if (const QWidget* parent = dialog->parentWidget())
        return parent->window()->size();
    return QSize(1366, 768);
}

} // namespace

VirtualKeyboardProvider* DialogKeyboard::providerOf(const QWidget* context)
{
    return VirtualKeyboardProvider::of(context);
}

// The service signals typing too, so `last` remembers the field already brought into sight and a
// key press does not scroll the page again. It is emptied when the keys hide or move outside the
// scope: coming back to the same field scrolls once more.
void DialogKeyboard::keepFieldInSight(QWidget* scope, VirtualKeyboardProvider* keyboard)
{
    if (!scope || !keyboard)
        return;
    // Held by the connection, which goes with the scope.
    auto last = std::make_shared<QPointer<QWidget>>();
    QObject::connect(keyboard, &VirtualKeyboardProvider::changed, scope, [scope, keyboard, last] {
        QWidget* field = keyboard->isVisible() ? keyboard->activeField() : nullptr;
        const bool ours = field && scope->isAncestorOf(field);
        if (ours && field != last->data())
            QTimer::singleShot(0, scope, [scope, target = QPointer<QWidget>(field)] {
                if (!target || !scope->isVisible())
                    return;
                // The layouts may still hold the heights from before the keys appeared. The
                // window's is settled first, then the scope's, so that the scroll is worked out
                // from final positions.
                if (QLayout* layout = scope->window()->layout())
                    layout->activate();
                if (QLayout* layout = scope->layout())
                    layout->activate();
                PosDialogShell::keepInSight(target);
            });
        *last = ours ? field : nullptr;
    });
}

DialogKeyboard::DialogKeyboard(PosDialogShell* dialog, Sizing sizing)
    : QObject(dialog)
    , _dialog(dialog)
    , _sizing(sizing)
    , _provider(providerOf(dialog->parentWidget()))
{
    // Without a service there is no panel and nothing is connected; the dialog keeps the width it
    // was built with.
    if (!_provider)
        return;
    const QSize window = hostSize(dialog);
    const int margin = window.width() < 600 ? 8 : 16;
    // Decided once, here: a window resized later neither gains nor loses the panel. A window 1024
    // wide leaves 1024 - 2 * 16 = 992 for the dialog, and that must reach minWidth.
    if (isLargeWindow() && window.width() - 2 * margin >= _sizing.minWidth) {
        _panel = new VirtualKeyboard(*_provider, false);
        _panel->setObjectName(QStringLiteral("dialogKeyboardPanel"));
        dialog->setBottomPanel(_panel);
    }
    // The keys may first come up on the field that had the focus and move to the one tapped
    // after the fits that followed their coming: that one is brought into sight then.
    keepFieldInSight(dialog, _provider);
    // Cancelled or closed, a dialog would otherwise leave its keys up over the window under it.
    // Keys typing into no field of its own are left to whoever has them.
    connect(dialog, &QDialog::finished, this, [this] {
        // releaseFieldsLater hides the keys whichever field they serve, so the check that the
        // active field belongs to this dialog has to come before the call.
        if (QWidget* field = _provider ? _provider->activeField() : nullptr; field && _dialog->isAncestorOf(field))
            releaseFieldsLater({field});
    });
    // The keys may already be up when the dialog opens. Recording that now gives the right width
    // at once and keeps the first change from counting as an appearance.
    _wasVisible = _provider->isVisible();
    dialog->setPreferredWidth(_wasVisible && _panel ? _sizing.keyboardWidth : _sizing.normalWidth);
    connect(_provider, &VirtualKeyboardProvider::changed, this, [this] {
        const bool visible = isVisible();
        paintButtons();
        if (visible != _wasVisible) {
            // Updated before refit(), which reads it to choose the width.
            _wasVisible = visible;
            refit();
        }
        emit changed();
    });
}

void DialogKeyboard::paintButtons()
{
    const QColor lit = AppTheme::accentBlueOf(_dialog);
    const QColor plain = AppTheme::textMutedOf(_dialog);
    for (const auto& [action, isLit] : _buttons) {
        const bool on = isLit();
        action->setIcon(glyphIcon(QStringLiteral("keyboard"), on ? lit : plain, 20));
        action->setProperty("lit", on);
    }
    if (_headerButton) {
        _headerButton->setIcon(glyphIcon(QStringLiteral("keyboard"), isVisible() ? lit : plain, 22));
        _headerButton->setProperty("lit", isVisible());
    }
}

VirtualKeyboardProvider* DialogKeyboard::provider() const
{
    return _provider.data();
}

bool DialogKeyboard::isVisible() const
{
    return _provider && _provider->isVisible();
}

// The shorter side is compared, so 800 x 1280 and 1280 x 800 give the same answer.
bool DialogKeyboard::isLargeWindow() const
{
    const QSize window = hostSize(_dialog);
    return std::min(window.width(), window.height()) >= _sizing.minShortSide;
}

void DialogKeyboard::refit()
{
    _dialog->setPreferredWidth(_wasVisible && _panel ? _sizing.keyboardWidth : _sizing.normalWidth);
    // After the panel has been drawn or taken away, so that the new height is known.
    QPointer<PosDialogShell> dialog(_dialog);
    QTimer::singleShot(0, _dialog, [dialog] {
        if (dialog && dialog->isVisible())
            dialog->fitToWindow();
    });
}

void DialogKeyboard::attach(QLineEdit* field, const QString& hint, std::optional<bool> numeric, std::function<void()> onSubmitted, bool show)
{
    if (!_provider || !field)
        return;
    VirtualKeyboardProvider::AttachOptions options;
    options.autoShow = show;
    options.hint = hint;
    options.isNumeric = numeric;
    const QPointer<QLineEdit> target(field);
    // QLineEdit emits textEdited for the user's own typing and not for setText, so listeners are
    // told here of text that comes from the on-screen keys.
    options.onChanged = [target](const QString& text) {
        if (target)
            emit target->textEdited(text);
    };
    options.onSubmitted = [target, onSubmitted = std::move(onSubmitted)] {
        if (target && onSubmitted)
            onSubmitted();
    };
    _provider->attach(field, options);
}

// Registering a field twice keeps both actions, and one tap then runs both.
void DialogKeyboard::onTap(QLineEdit* field, std::function<void()> action)
{
    field->installEventFilter(this);
    _taps.append({QPointer<QLineEdit>(field), std::move(action)});
}

bool DialogKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (const auto& [field, action] : _taps)
            if (field == watched && action) {
                // After the press has focused the field and the focus attachment has run.
                QPointer<QLineEdit> target(field);
                // A copy, so the delayed call does not depend on the entry still being in _taps.
                std::function<void()> run = action;
                QTimer::singleShot(0, this, [target, run] {
                    if (target)
                        run();
                });
            }
    }
    return QObject::eventFilter(watched, event);
}

// `lit` is called at once and again at each repaint, so it must not be empty and what it captures
// must outlive the button. The field needs its object name beforehand, as the button's name is
// built from it.
QAction* DialogKeyboard::fieldButton(QLineEdit* field, const QString& tooltip, std::function<bool()> lit, std::function<void()> action)
{
    if (!_provider)
        return nullptr;
    QAction* button = field->addAction(glyphIcon(QStringLiteral("keyboard"), lit() ? AppTheme::accentBlueOf(_dialog) : AppTheme::textMutedOf(_dialog), 20),
                                       QLineEdit::TrailingPosition);
    button->setToolTip(tooltip);
    button->setObjectName(field->objectName() + QStringLiteral("Keyboard"));
    connect(button, &QAction::triggered, this, [action = std::move(action)] { action(); });
    // The action belongs to the field and dies with it. Its raw pointer must leave _buttons then,
    // or the next paintButtons() would use a deleted action.
    connect(button, &QObject::destroyed, this, [this, button] {
        _buttons.erase(std::remove_if(_buttons.begin(), _buttons.end(), [button](const auto& entry) { return entry.first == button; }), _buttons.end());
    });
    _buttons.append({button, std::move(lit)});
    paintButtons();
    return button;
}

QToolButton* DialogKeyboard::headerButton(const QString& tooltip, std::function<void()> action)
{
    if (!_provider)
        return nullptr;
    // Created without a parent: the caller must place it in a layout or give it an owner.
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("dialogKeyboardButton"));
    button->setToolTip(tooltip);
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(22, 22));
    // A tap on the button must not take the focus from the field being typed into.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
    _headerButton = button;
    paintButtons();
    return button;
}

void DialogKeyboard::releaseLater(const QList<QLineEdit*>& fields)
{
    releaseFieldsLater(QList<QWidget*>(fields.cbegin(), fields.cend()));
}

void DialogKeyboard::releaseFieldsLater(const QList<QWidget*>& fields)
{
    if (!_provider)
        return;
    QList<QPointer<QWidget>> held;
    for (QWidget* field : fields)
        held << QPointer<QWidget>(field);
    QPointer<VirtualKeyboardProvider> provider = _provider;
    // The service is the timer's context, not this object, so the release still happens when the
    // dialog is destroyed before the next turn of the event loop.
    QTimer::singleShot(0, provider, [provider, held] {
        if (!provider)
            return;
        // A field that is no longer the active one is skipped, so a field that took the keys
        // meanwhile is not detached; the keyboard is hidden all the same.
        for (const QPointer<QWidget>& field : held)
            if (field && provider->activeField() == field)
                provider->detach(field);
        if (provider->isVisible())
            provider->hide();
    });
}
