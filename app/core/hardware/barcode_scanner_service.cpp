/*
 * Tells scans from typing by the gaps between key presses. eventFilter passes window-level keys to
 * _handleKeyEvent, which adds their characters to _scanBuffer and takes one of two paths by what
 * has the focus: a guarded text field has the burst withheld and its old value put back, while
 * elsewhere the characters are collected. A terminator key or the burst timer ends the collection,
 * and _dispatchBarcode then decodes the code and calls the newest live listener. The buffer, the
 * last key times and the burst flags carry over from one key to the next, so a change to one path
 * has to keep its resets.
 */
#include "core/hardware/barcode_scanner_service.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "utils/ean_barcode_helper.h"

namespace {

constexpr int kBurstTimeoutMs = 140;
// A longer gap before a key drops what was buffered, even if the timer has not fired yet because
// the event loop was busy.
constexpr int kBurstGapMs = 250;
constexpr int kFastKeyMs = 40;

// Climbs from the given widget until a known input type decides. A read-only field or a fixed
// combo box ends the climb with null; an editable combo or spin box yields its inner line edit, so
// callers get either a QLineEdit or a QPlainTextEdit.
QWidget* editableOf(QWidget* widget)
{
    for (QWidget* current = widget; current; current = current->parentWidget()) {
        if (auto* line = qobject_cast<QLineEdit*>(current))
            return line->isReadOnly() ? nullptr : line;
        if (auto* plain = qobject_cast<QPlainTextEdit*>(current))
            return plain->isReadOnly() ? nullptr : plain;
        if (auto* combo = qobject_cast<QComboBox*>(current))
            return combo->isEditable() ? combo->lineEdit() : nullptr;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(current))
            return spin->isReadOnly() ? nullptr : spin->findChild<QLineEdit*>();
    }
    return nullptr;
}

bool isNumericField(QLineEdit* line)
{
    constexpr Qt::InputMethodHints numeric = Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly
                                             | Qt::ImhDialableCharactersOnly | Qt::ImhPreferNumbers;
    if (line->inputMethodHints() & numeric)
        return true;
    if (qobject_cast<const QIntValidator*>(line->validator()) || qobject_cast<const QDoubleValidator*>(line->validator()))
        return true;
    return qobject_cast<QAbstractSpinBox*>(line->parentWidget()) != nullptr;
}

} // namespace

BarcodeScannerService& BarcodeScannerService::instance()
{
    static BarcodeScannerService service;
    return service;
}

BarcodeScannerService::BarcodeScannerService(QObject* parent)
    : QObject(parent)
    , _enabledReader([] { return true; })
    , _clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    _burstTimer.setSingleShot(true);
    connect(&_burstTimer, &QTimer::timeout, this, &BarcodeScannerService::onBurstTimeout);
}

BarcodeScannerService::~BarcodeScannerService()
{
    // qApp is null once the application object is gone, which can happen before the static
    // instance is destroyed.
    if (_handlerAttached && qApp)
        qApp->removeEventFilter(this);
}

void BarcodeScannerService::setEnabledReader(std::function<bool()> reader)
{
    _enabledReader = std::move(reader);
}

void BarcodeScannerService::setClock(std::function<qint64()> clock)
{
    _clock = std::move(clock);
}

bool BarcodeScannerService::scannerEnabled() const
{
    return !_enabledReader || _enabledReader();
}

void BarcodeScannerService::addListenerCallback(QObject* owner, Callback callback)
{
    // Removing the owner's old entry first lets push_back place it on top without a duplicate;
    // entries whose owner was destroyed hold a null pointer and go too.
    std::erase_if(_listeners, [owner](const Listener& listener) { return listener.owner == owner || !listener.owner; });
    _listeners.push_back({owner, std::move(callback)});
    _ensureHandlerAttached();
}

void BarcodeScannerService::removeListenerCallback(QObject* owner)
{
    std::erase_if(_listeners, [owner](const Listener& listener) { return listener.owner == owner || !listener.owner; });
    if (_listeners.empty() && _handlerAttached) {
        _burstTimer.stop();
        if (qApp)
            qApp->removeEventFilter(this);
        _handlerAttached = false;
    }
}

BarcodeScannerService::Callback BarcodeScannerService::onBarcodeScanned() const
{
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it)
        if (it->owner)
            return it->callback;
    return {};
}

void BarcodeScannerService::_ensureHandlerAttached()
{
    if (_handlerAttached || !qApp)
        return;
    qApp->installEventFilter(this);
    _handlerAttached = true;
}

bool BarcodeScannerService::eventFilter(QObject* watched, QEvent* event)
{
    // Key events reach the window first and are then forwarded to the focused widget (and its
    // parents); looking only at the window's copy sees each hardware key exactly once.
    if (watched && watched->isWindowType()
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return _handleKeyEvent(static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool BarcodeScannerService::_handleKeyEvent(QKeyEvent* event)
{
    if (!scannerEnabled()) {
        if (!_scanBuffer.isEmpty() || _nonSearchBurstActive) {
            _burstTimer.stop();
            _scanBuffer.clear();
            _clearNonSearchBurstState();
        }
        return false;
    }
    // A held key repeats quickly and could look like a scanner, so repeats pass through without
    // touching the key times.
    if (event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return false;

    // The gap is measured against the previous key, so it has to be computed before _lastKeyTime
    // and _lastKeyTimestamp are overwritten.
    const qint64 now = _clock();
    const std::optional<qint64> elapsed = _computeElapsedMs(event, now);
    if (elapsed && *elapsed > kBurstGapMs) {
        _scanBuffer.clear();
        _clearNonSearchBurstState();
        _clearPadBurstState();
    }
    _lastKeyTime = now;
    _lastKeyTimestamp = event->timestamp();

    QWidget* field = focusedNonSearchEditable();
    const bool terminator = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab;

    if (!field) {
        _clearNonSearchBurstState();
        // A terminator closes a code of three characters or more; the timer asks for six, because
        // there nothing else confirms the end.
        if (terminator) {
            _burstTimer.stop();
            const bool padBurst = _padBurstActive;
            _clearPadBurstState();
            // On a key pad (a PIN, an amount) only a burst is a scan: digits a person typed there
            // are its own, and so is their Enter.
            if (_scanBuffer.size() < 3 || (!padBurst && focusedTypedPad()) || focusedFieldOfAnUnheardWindow()) {
                _scanBuffer.clear();
                // The code is dropped, but the Enter that ends a pad burst is still withheld from
                // the pad, since it came with the burst.
                return padBurst;
            }
            const QString code = _scanBuffer.trimmed();
            // Emptied before the call, so keys handled while the receiver runs, for example in a
            // dialog it opens, start a fresh code.
            _scanBuffer.clear();
            _dispatchBarcode(code);
            return true;
        }
        const std::optional<QString> ch = _resolvePrintableChar(event);
        if (!ch || ch->isEmpty())
            return false;
        const bool fast = elapsed && *elapsed < kFastKeyMs && !_scanBuffer.isEmpty();
        _scanBuffer += *ch;
        restartBurstTimer(Expiry::collect);
        return _guardPad(fast);
    }

    if (terminator) {
        _burstTimer.stop();
        // Read before the reset: the Enter that ends a burst is swallowed so it can't submit a
        // form, while a typed Enter passes.
        const bool wasBurst = _nonSearchBurstActive;
        _scanBuffer.clear();
        _clearNonSearchBurstState();
        return wasBurst;
    }
    const std::optional<QString> ch = _resolvePrintableChar(event);
    if (!ch || ch->isEmpty())
        return false;
    const bool fast = elapsed && *elapsed < kFastKeyMs && !_scanBuffer.isEmpty();
    // With keys at 0, 15 and 30 ms, the first passes and is remembered below with the field's
    // value; the second is fast, so that value is restored and the key withheld; the third is
    // withheld because the burst is active. Once active, later keys need not be fast.
    if (_nonSearchBurstActive || fast) {
        if (!_nonSearchBurstActive && _burstFieldSavedValue && field == _burstField)
            restoreValue(field, *_burstFieldSavedValue);
        _nonSearchBurstActive = true;
        _scanBuffer += *ch;
        restartBurstTimer(Expiry::discard);
        return true;
    }
    // A slow key starts over with itself as the only buffered text. The filter runs before the
    // field sees the key, so the saved value does not contain it.
    _scanBuffer = *ch;
    _burstField = field;
    _burstFieldSavedValue = valueOf(field);
    restartBurstTimer(Expiry::discard);
    return false;
}

void BarcodeScannerService::restartBurstTimer(Expiry expiry)
{
    _expiry = expiry;
    _burstTimer.start(kBurstTimeoutMs);
}

void BarcodeScannerService::onBurstTimeout()
{
    const bool padBurst = _padBurstActive;
    _clearPadBurstState();
    if (_expiry == Expiry::discard || (!padBurst && focusedTypedPad())) {
        _scanBuffer.clear();
        _clearNonSearchBurstState();
        return;
    }
    // The focus is looked up again because it may have moved since the last key. Five characters
    // without a terminator are dropped.
    if (_scanBuffer.size() >= 6 && !focusedNonSearchEditable() && !focusedFieldOfAnUnheardWindow()) {
        const QString code = _scanBuffer.trimmed();
        _scanBuffer.clear();
        _dispatchBarcode(code);
        return;
    }
    _scanBuffer.clear();
}

// Prefers the events' own timestamps, which are not stretched when the event loop lags; a zero or
// backward stamp falls back to the clock. The very first key has no gap, so it can't count as
// fast.
std::optional<qint64> BarcodeScannerService::_computeElapsedMs(const QKeyEvent* event, qint64 now) const
{
    const quint64 stamp = event->timestamp();
    if (stamp > 0 && _lastKeyTimestamp && *_lastKeyTimestamp > 0 && stamp >= *_lastKeyTimestamp)
        return qint64(stamp - *_lastKeyTimestamp); // input events carry milliseconds
    if (_lastKeyTime)
        return now - *_lastKeyTime;
    return std::nullopt;
}

// Maps digit keys by key code, whatever text they carry, and the keypad minus to a hyphen. Other
// keys give their text unless it is empty or starts with a control character, which keeps Shift
// and similar keys out of the code.
std::optional<QString> BarcodeScannerService::_resolvePrintableChar(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    if (key == Qt::Key_Minus && (event->modifiers() & Qt::KeypadModifier))
        return QStringLiteral("-");
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() > 31)
        return text;
    if (key == Qt::Key_Minus || key == Qt::Key_ParenRight)
        return QStringLiteral("-");
    return std::nullopt;
}

void BarcodeScannerService::_dispatchBarcode(const QString& code)
{
    if (!scannerEnabled()) {
        _scanBuffer.clear();
        return;
    }
    // A copy is called, so the receiver may remove or replace its own listener while it runs.
    const Callback receiver = onBarcodeScanned();
    if (!receiver)
        return;
    bool hasLetter = false;
    // Only ASCII letters choose the ticket decoder: é is a letter too, but with code 233 it does
    // not count.
    for (QChar ch : code)
        hasLetter = hasLetter || (ch.unicode() < 128 && ch.isLetter());
    receiver(hasLetter ? EanBarcodeHelper::decodeAzertyTicketOrBarcode(code) : EanBarcodeHelper::decodeAzertyBarcode(code));
}

// Follows the same scheme as the text fields, with the typedEntry property as the saved value. A
// slow first key or a change of pad starts over; once the burst is known, later keys on that pad
// are withheld whatever their speed.
bool BarcodeScannerService::_guardPad(bool fast)
{
    QWidget* pad = focusedTypedPad();
    if (!pad) {
        _clearPadBurstState();
        return false;
    }
    if (_padBurstActive && pad == _burstPad)
        return true;
    if (fast && pad == _burstPad) {
        // The second key of a burst: the first one reached the pad; its entry is put back.
        pad->setProperty("typedEntry", _burstPadSavedEntry);
        _padBurstActive = true;
        emit padKeysTakenAsScan();
        return true;
    }
    _burstPad = pad;
    _burstPadSavedEntry = pad->property("typedEntry");
    _padBurstActive = false;
    return false;
}

void BarcodeScannerService::_clearPadBurstState()
{
    _padBurstActive = false;
    _burstPad = nullptr;
    _burstPadSavedEntry = QVariant();
}

QWidget* BarcodeScannerService::focusedTypedPad()
{
    // Without a focused widget the keys go to the active window itself.
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!focused || editableOf(focused))
        return nullptr;
    for (QWidget* current = focused; current; current = current->parentWidget()) {
        if (current->property("typedEntry").isValid())
            return current;
        if (current->isWindow())
            break;
    }
    return nullptr;
}

bool BarcodeScannerService::focusedFieldOfAnUnheardWindow() const
{
    // A search field of a window nobody listens in (a back-office list, the inventory's scan
    // field) takes what was typed into it, its Enter included: handed to the screen listening
    // under that window, the code would be kept for later and sold there once the window closes.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !editableOf(focused))
        return false;
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
        if (!it->owner)
            continue;
        // Only the newest live listener counts. An owner that is not a widget has no window to
        // compare, so the answer is false.
        const auto* listening = qobject_cast<const QWidget*>(it->owner.data());
        return listening && listening->window() != focused->window();
    }
    return false;
}

void BarcodeScannerService::_clearNonSearchBurstState()
{
    _nonSearchBurstActive = false;
    _burstField = nullptr;
    _burstFieldSavedValue.reset();
}

QWidget* BarcodeScannerService::focusedNonSearchEditable()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return nullptr;
    QWidget* editable = editableOf(focused);
    if (!editable)
        return nullptr;
    auto* line = qobject_cast<QLineEdit*>(editable);
    // Hidden input is tested first, so not even the searchField property opens it to scans.
    if (line && line->echoMode() != QLineEdit::Normal)
        return editable;
    // A field that asks for scans (an IMEI slot, which also asks for a numeric keyboard) takes
    // them whatever its keyboard; a PIN stays guarded above.
    if (editable->property("searchField").toBool())
        return nullptr;
    // Comes before the word check: a numeric field stays guarded even if its placeholder mentions
    // a barcode.
    if (line && isNumericField(line))
        return editable;
    const QString placeholder = line ? line->placeholderText() : static_cast<QPlainTextEdit*>(editable)->placeholderText();
    const QString words = (placeholder + QLatin1Char(' ') + editable->accessibleName()).toLower();
    static const char* const kSearchWords[] = {"recherch", "code-barres", "code barre", "scanner", "barcode", "search"};
    for (const char* word : kSearchWords)
        if (words.contains(QLatin1String(word)))
            return nullptr;
    return editable;
}

BarcodeScannerService::FieldValue BarcodeScannerService::valueOf(QWidget* field)
{
    FieldValue value;
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        value.text = line->text();
        value.cursor = line->cursorPosition();
        value.selectionStart = line->selectionStart();
        value.selectionLength = line->selectedText().size();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        value.text = plain->toPlainText();
        value.cursor = plain->textCursor().position();
    }
    return value;
}

void BarcodeScannerService::restoreValue(QWidget* field, const FieldValue& value)
{
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(value.text);
        // Either one or the other, because setting the cursor position would clear a restored
        // selection.
        if (value.selectionStart >= 0 && value.selectionLength > 0)
            line->setSelection(value.selectionStart, value.selectionLength);
        else
            line->setCursorPosition(value.cursor);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        plain->setPlainText(value.text);
        QTextCursor cursor = plain->textCursor();
        cursor.setPosition(std::min(value.cursor, int(value.text.size())));
        plain->setTextCursor(cursor);
    }
}
