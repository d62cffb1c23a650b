#include "views/widgets/virtual_keyboard.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QWindow>
#include <QVBoxLayout>

#include "providers/keyboard_provider.h"
#include "views/widgets/virtual_keyboard_key.h"
#include "views/widgets/virtual_keyboard_preview.h"

namespace {

std::function<void()>& clickPlayer()
{
    static std::function<void()> player;
    return player;
}

} // namespace

VirtualKeyboard::VirtualKeyboard(VirtualKeyboardProvider& provider, bool isAppWide, QWidget* parent)
    : QWidget(parent)
    , _provider(provider)
    , _isAppWide(isAppWide)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _backspaceDelay.setSingleShot(true);
    _backspaceDelay.setInterval(kBackspaceDelayMs);
    _backspaceRepeatTimer.setInterval(kBackspaceRepeatMs);
    connect(&_backspaceDelay, &QTimer::timeout, this, [this] {
        backspaceTick();
        _backspaceRepeatTimer.start();
    });
    connect(&_backspaceRepeatTimer, &QTimer::timeout, this, &VirtualKeyboard::backspaceTick);

    connect(&_provider, &VirtualKeyboardProvider::changed, this, &VirtualKeyboard::refresh);
    connect(&_provider, &VirtualKeyboardProvider::activeTextChanged, this, &VirtualKeyboard::showPreview);
    refresh();
}

VirtualKeyboard::~VirtualKeyboard()
{
    disconnect(&_provider, nullptr, this, nullptr);
    if (_watchedWindow)
        _watchedWindow->removeEventFilter(this);
    stopBackspaceRepeat();
    // Also when a hide has just cleared the mark: its posted unregistering dies with this object
    // (a dialog run with exec() is destroyed before the event loop runs again).
    _isRegisteredAsLocal = false;
    _provider.unregisterTopLocalKeyboard(this);
}

void VirtualKeyboard::setClickPlayer(std::function<void()> player)
{
    clickPlayer() = std::move(player);
}

bool VirtualKeyboard::isRouteCurrent() const
{
    if (_isAppWide)
        return true;
    if (!isVisible())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == window();
}

bool VirtualKeyboard::isPanelShown() const
{
    if (!_provider.isVisible() || !isRouteCurrent())
        return false;
    return !(_isAppWide && _provider.hasTopLocalKeyboard());
}

bool VirtualKeyboard::isCompact() const
{
    // The height is the application window's, a dialog's keys included: a dialog's own height
    // changes as it is fitted around its keys, and with it the keys would change size under
    // the cashier's finger at the next key.
    const QWidget* top = window();
    const int available = width() > 0 ? width() : top->width();
    while (qobject_cast<const QDialog*>(top) && top->parentWidget())
        top = top->parentWidget()->window();
    return available < 760 || top->height() < 700;
}

bool VirtualKeyboard::isNumericPadShown() const
{
    return _provider.isNumeric() && !_showSymbols;
}

void VirtualKeyboard::checkRegistration()
{
    if (_isAppWide)
        return;
    const bool current = isRouteCurrent();
    if (current && !_isRegisteredAsLocal) {
        _isRegisteredAsLocal = true;
        QTimer::singleShot(0, this, [this] {
            if (!_isRegisteredAsLocal)
                return;
            if (isVisible())
                _provider.registerTopLocalKeyboard(this);
            else
                _isRegisteredAsLocal = false;
        });
    } else if (!current && _isRegisteredAsLocal) {
        _isRegisteredAsLocal = false;
        QTimer::singleShot(0, this, [this] {
            if (!_isRegisteredAsLocal)
                _provider.unregisterTopLocalKeyboard(this);
        });
    }
}

void VirtualKeyboard::refresh()
{
    checkRegistration();
    const QString signature = isPanelShown() ? boardSignature() : QString();
    if (signature != _builtSignature || (signature.isEmpty() != (_panel == nullptr))) {
        _builtSignature = signature;
        rebuild();
    }
    showPreview();
}

void VirtualKeyboard::showPreview()
{
    if (_preview)
        _preview->setContent(_provider.activeText(), _provider.hint().value_or(QString()), _provider.isObscure());
}

void VirtualKeyboard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A dialog opening or closing above a dialog keyboard's window blocks or unblocks it.
    if (!_isAppWide && window() != this && window() != _watchedWindow) {
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = window();
        _watchedWindow->installEventFilter(this);
    }
    refresh();
}

void VirtualKeyboard::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    stopBackspaceRepeat();
    refresh();
}

void VirtualKeyboard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void VirtualKeyboard::mousePressEvent(QMouseEvent* event)
{
    pointerPressed();
    event->accept();
}

void VirtualKeyboard::mouseReleaseEvent(QMouseEvent* event)
{
    pointerReleased();
    event->accept();
}

bool VirtualKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _watchedWindow) {
        // Checked once the toolkit has finished updating its stack of modal windows.
        if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
            QTimer::singleShot(0, this, &VirtualKeyboard::refresh);
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress)
        pointerPressed();
    else if (event->type() == QEvent::MouseButtonRelease)
        pointerReleased();
    return QWidget::eventFilter(watched, event);
}

void VirtualKeyboard::pointerPressed()
{
    _provider.setPointerInsideKeyboard(true);
}

void VirtualKeyboard::pointerReleased()
{
    // Cleared after the release has been handled everywhere, so that the page-press check
    // that the same release triggers still sees the press as the keyboard's. The provider
    // holds the callback, so it runs even when this view is gone by then.
    VirtualKeyboardProvider* provider = &_provider;
    QTimer::singleShot(0, provider, [provider] { provider->setPointerInsideKeyboard(false); });
}

void VirtualKeyboard::clickIfWanted()
{
    if (_provider.playKeySound() && clickPlayer())
        clickPlayer()();
}

void VirtualKeyboard::startBackspaceRepeat()
{
    stopBackspaceRepeat();
    _backspaceRepeated = false;
    _backspaceDelay.start();
}

void VirtualKeyboard::stopBackspaceRepeat()
{
    _backspaceDelay.stop();
    _backspaceRepeatTimer.stop();
}

void VirtualKeyboard::backspaceTick()
{
    _backspaceRepeated = true;
    clickIfWanted();
    _provider.backspace();
}
