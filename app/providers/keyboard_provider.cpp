/*
 * Types on-screen key presses into a one-line field or a multi-line note, and remembers the
 * keyboard's layout, mode and sound. Attaching a field records it with its callbacks and hint. The
 * edit methods then change its text, run the change callback and finish in notify(), which moves
 * the text subscription to the current field before emitting changed(). With nothing attached, the
 * edit methods and show() adopt the registered primary search field. At most one of line and note
 * is held, and both are weak pointers, so a destroyed field reads as null.
 */
#include "providers/keyboard_provider.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>
#include <QVariant>
#include <QWidget>

#include "core/platform/preference_store.h"

namespace {
constexpr char kKeyboardProperty[] = "kavriVirtualKeyboard";
} // namespace

void VirtualKeyboardProvider::provide(QWidget* scope, VirtualKeyboardProvider* keyboard)
{
    // The weak pointer makes a lookup after the keyboard's destruction yield null instead of a
    // dangling address.
    if (scope)
        scope->setProperty(kKeyboardProperty, QVariant::fromValue(QPointer<QObject>(keyboard)));
}

VirtualKeyboardProvider* VirtualKeyboardProvider::of(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        const QVariant value = w->property(kKeyboardProperty);
        // The nearest widget carrying the property decides, even when its pointer is null; the
        // walk does not go on to a keyboard provided higher up.
        if (value.isValid())
            return qobject_cast<VirtualKeyboardProvider*>(value.value<QPointer<QObject>>().data());
    }
    return nullptr;
}

namespace {

const QString kKeySoundKey = QStringLiteral("pos_vk_play_key_sound");
const QString kLayoutKey = QStringLiteral("pos_virtual_keyboard_layout");
const QString kSoundsMasterKey = QStringLiteral("pos_sound_effects");

// The selected range of a field, or the collapsed caret.
QPair<int, int> selectionOf(const QLineEdit& field)
{
    // The end is exclusive: with "bc" selected in "abcd" this gives {1, 3}, so end - start is the
    // length to replace.
    if (field.hasSelectedText())
        return {field.selectionStart(), field.selectionEnd()};
    return {field.cursorPosition(), field.cursorPosition()};
}

} // namespace

VirtualKeyboardProvider::VirtualKeyboardProvider(PreferenceStore& preferences, QObject* parent)
    : QObject(parent)
    , _preferences(preferences)
{
    setAutoFocusEnabled();
    // Read after the caller has connected to changed(), the way a background read completes.
    QTimer::singleShot(0, this, &VirtualKeyboardProvider::loadPreferences);
}

VirtualKeyboardProvider::~VirtualKeyboardProvider()
{
    // Closes the focus connection and silences notify() before the members go away; harmless if
    // dispose() already ran.
    dispose();
}

PreferenceStore& VirtualKeyboardProvider::preferences() const
{
    return _preferences;
}

void VirtualKeyboardProvider::setSoundsMasterSource(std::function<bool()> source)
{
    _soundsMasterSource = std::move(source);
}

void VirtualKeyboardProvider::notify()
{
    if (_isDisposed)
        return;
    // Subscribes again only when the field differs from the one watched. Both sides are weak
    // pointers, so a new field created at a destroyed one's address is not mistaken for it.
    if (QWidget* field = activeField(); _watchedController != field) {
        QObject::disconnect(_textConnection);
        _watchedController = field;
        const auto follow = [this] {
            if (!_isDisposed)
                emit activeTextChanged();
        };
        if (_activeController)
            _textConnection = connect(_activeController, &QLineEdit::textChanged, this, follow);
        else if (_activeNotes)
            _textConnection = connect(_activeNotes, &QPlainTextEdit::textChanged, this, follow);
    }
    emit changed();
}

QString VirtualKeyboardProvider::activeText() const
{
    if (_activeNotes)
        return _activeNotes->toPlainText();
    return _activeController ? _activeController->text() : QString();
}

QWidget* VirtualKeyboardProvider::activeField() const
{
    if (_activeNotes)
        return _activeNotes;
    return _activeController;
}

QString VirtualKeyboardProvider::layoutDisplayLabel() const
{
    return isArabicLayout() ? QStringLiteral("عربي") : _layout;
}

bool VirtualKeyboardProvider::playKeySound() const
{
    // Both switches must be on. The keyboard's own is asked first, then the installed source, and
    // the stored master preference only when no source is set; an absent preference counts as on.
    if (!_keySoundEnabled)
        return false;
    if (_soundsMasterSource)
        return _soundsMasterSource();
    return preferences().getBool(kSoundsMasterKey).value_or(true);
}

void VirtualKeyboardProvider::attach(QLineEdit* controller)
{
    attach(controller, AttachOptions());
}

void VirtualKeyboardProvider::attach(QLineEdit* controller, const AttachOptions& options)
{
    // Compared before the assignment below, which would otherwise make every non-null field look
    // like the one already attached. A null controller is neither the same nor the primary.
    const bool same = controller && controller == _activeController;
    const bool primary = controller && controller == _primarySearchController;
    _activeController = controller;
    _activeNotes = nullptr;
    takeAttachOptions(same, primary, options);
}

void VirtualKeyboardProvider::attach(QPlainTextEdit* notes, const AttachOptions& options)
{
    const bool same = notes && notes == _activeNotes;
    _activeNotes = notes;
    _activeController = nullptr;
    takeAttachOptions(same, false, options);
}

// Settles callbacks and hint for the field just stored. A given option wins; a different field
// otherwise starts from the primary search's registration or from nothing, so keys never report to
// the previous field's callback. The same field keeps what it has, so attaching it again with only
// a new hint leaves its callbacks alone.
void VirtualKeyboardProvider::takeAttachOptions(bool same, bool primary, const AttachOptions& options)
{
    if (options.onChanged)
        _onChanged = options.onChanged;
    else if (!same)
        _onChanged = primary ? _primarySearchOnChanged : ChangedCallback();
    else if (!_onChanged && primary)
        _onChanged = _primarySearchOnChanged;

    if (options.onSubmitted)
        _onSubmitted = options.onSubmitted;
    else if (!same)
        _onSubmitted = primary ? _primarySearchOnSubmitted : SubmittedCallback();
    else if (!_onSubmitted && primary)
        _onSubmitted = _primarySearchOnSubmitted;

    if (options.hint)
        _hint = options.hint;
    else if (!same)
        _hint = primary ? _primarySearchHint : std::nullopt;

    // Masking is taken from the options at each attach, unlike the numeric mode, which stays when
    // the option is absent.
    _isObscure = options.isObscure;
    if (options.isNumeric)
        _isNumeric = *options.isNumeric;
    // Without autoShow the visibility stays as it was; attaching never hides the keyboard.
    if (options.autoShow)
        _isVisible = true;
    notify();
}

void VirtualKeyboardProvider::followMasking(QLineEdit* controller)
{
    if (!controller || controller != _activeController)
        return;
    // Any echo mode but Normal counts as masked, the same test as when a field is attached by
    // focus.
    const bool obscure = controller->echoMode() != QLineEdit::Normal;
    if (obscure == _isObscure)
        return;
    _isObscure = obscure;
    notify();
}

void VirtualKeyboardProvider::detach(QWidget* field)
{
    // A field that loses its place to another may detach late without disturbing the new one.
    // Visibility and the numeric mode are kept.
    if (!field || field != activeField())
        return;
    _activeController = nullptr;
    _activeNotes = nullptr;
    _onChanged = {};
    _onSubmitted = {};
    _hint.reset();
    _isObscure = false;
    notify();
}

// Tells whether there is a field to type into, adopting the primary search when none is attached.
// The callbacks and hint are replaced along with it, since those of a destroyed field may still be
// held. It does not notify; that is left to the callers.
bool VirtualKeyboardProvider::fallBackToPrimarySearch()
{
    if (!_activeController && !_activeNotes && _primarySearchController) {
        _activeController = _primarySearchController;
        _onChanged = _primarySearchOnChanged;
        _onSubmitted = _primarySearchOnSubmitted;
        _hint = _primarySearchHint;
    }
    return activeField() != nullptr;
}

void VirtualKeyboardProvider::show()
{
    fallBackToPrimarySearch();
    _isVisible = true;
    notify();
}

void VirtualKeyboardProvider::hide()
{
    _isVisible = false;
    notify();
}

void VirtualKeyboardProvider::toggleVisibility()
{
    if (_isVisible) {
        _isVisible = false;
    } else {
        fallBackToPrimarySearch();
        _isVisible = true;
    }
    notify();
}

void VirtualKeyboardProvider::registerPrimarySearch(QLineEdit* controller, const std::optional<QString>& hint,
                                                     ChangedCallback onChanged, SubmittedCallback onSubmitted)
{
    // There is one slot: a later registration replaces the earlier one. Registering does not
    // attach the field.
    _primarySearchController = controller;
    _primarySearchHint = hint;
    _primarySearchOnChanged = std::move(onChanged);
    _primarySearchOnSubmitted = std::move(onSubmitted);
}

void VirtualKeyboardProvider::unregisterPrimarySearch(QLineEdit* controller)
{
    // Only the registered field can empty the slot, so a page closing after the next one has
    // registered leaves the newer registration in place.
    if (!controller || controller != _primarySearchController)
        return;
    _primarySearchController = nullptr;
    _primarySearchHint.reset();
    _primarySearchOnChanged = {};
    _primarySearchOnSubmitted = {};
    if (controller == _activeController) {
        _activeController = nullptr;
        _onChanged = {};
        _onSubmitted = {};
        _hint.reset();
    }
}

void VirtualKeyboardProvider::clearPrimarySearch()
{
    if (!_primarySearchController)
        return;
    _primarySearchController->setText(QString());
    // The callback is copied before it runs, because it may register another search and so replace
    // the member while it executes.
    if (const ChangedCallback onChanged = _primarySearchOnChanged)
        onChanged(QString());
}

void VirtualKeyboardProvider::setFieldText(const QString& text, int caret)
{
    QLineEdit* field = _activeController;
    field->setText(text);
    // The field may keep less than it was given, for example under a maximum length: with a limit
    // of 5, a caret of 6 is brought back to 5. Needs an attached line field.
    field->setCursorPosition(qMin(caret, static_cast<int>(field->text().size())));
}

// A note is edited through its cursor, which keeps its undo steps and its line feeds.
void VirtualKeyboardProvider::editNotes(const std::function<void(QPlainTextEdit&)>& edit)
{
    QPlainTextEdit* notes = _activeNotes;
    edit(*notes);
    notes->ensureCursorVisible();
    // Runs from a copy, as the callback may attach another field and overwrite _onChanged;
    // notify() comes last and so reports whatever is attached by then.
    if (const ChangedCallback onChanged = _onChanged)
        onChanged(notes->toPlainText());
    notify();
}

void VirtualKeyboardProvider::insert(const QString& text)
{
    if (!fallBackToPrimarySearch())
        return;
    // The caps state decides the case of the whole text, whatever case the key sent. Upper-casing
    // can lengthen it ("ß" becomes "SS"), so the caret below counts the converted text.
    const QString converted = _isCaps ? text.toUpper() : text.toLower();
    if (_activeNotes) {
        editNotes([&converted](QPlainTextEdit& notes) { notes.insertPlainText(converted); });
        return;
    }
    QLineEdit* field = _activeController;
    const QString current = field->text();
    auto [start, end] = selectionOf(*field);
    if (start < 0 || end < start)
        start = end = static_cast<int>(current.size());
    // Replaces the selection, or inserts at the caret: "1250" with "25" selected and "7" typed
    // gives "170", with the caret at 2.
    QString updated = current.left(start) + converted + current.mid(end);
    int caret = start + static_cast<int>(converted.size());
    // A field that only takes certain input (amounts, quantities) refuses keys it would refuse
    // from the hardware keyboard.
    if (const QValidator* validator = field->validator()) {
        // The validator may alter both arguments, so it gets a copy of the caret. Only Invalid is
        // refused; an intermediate state passes, since a value typed key by key is incomplete on
        // the way.
        int position = caret;
        if (validator->validate(updated, position) == QValidator::Invalid)
            return;
    }
    setFieldText(updated, caret);
    // Reports what the field holds, which may be shorter than the text computed above.
    if (const ChangedCallback onChanged = _onChanged)
        onChanged(field->text());
    notify();
}

void VirtualKeyboardProvider::backspace()
{
    if (!fallBackToPrimarySearch())
        return;
    if (_activeNotes) {
        editNotes([](QPlainTextEdit& notes) {
            QTextCursor cursor = notes.textCursor();
            if (cursor.hasSelection())
                cursor.removeSelectedText();
            else
                cursor.deletePreviousChar();
            // textCursor() returns a copy, so the edited cursor has to be set back on the note.
            notes.setTextCursor(cursor);
        });
        return;
    }
    QLineEdit* field = _activeController;
    QString text = field->text();
    const auto [start, end] = selectionOf(*field);
    int caret = start;
    if (start < 0) {
        if (!text.isEmpty())
            text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
        caret = static_cast<int>(text.size());
    } else if (end > start) {
        text.remove(start, end - start);
    } else if (start >= 1) {
        // A character outside the basic plane is one character, not two halves.
        const int width = start >= 2 && text.at(start - 1).isLowSurrogate() && text.at(start - 2).isHighSurrogate()
            ? 2
            : 1;
        // An emoji takes two code units: in "a😀" with the caret at 3, the width is 2, "a" remains
        // and the caret lands at 1.
        text.remove(start - width, width);
        caret = start - width;
    }
    // At the start of the text with nothing selected there is nothing to delete, so the field is
    // not rewritten; the callback and changed() still follow.
    if (text != field->text())
        setFieldText(text, caret);
    if (const ChangedCallback onChanged = _onChanged)
        onChanged(field->text());
    notify();
}

void VirtualKeyboardProvider::clear()
{
    if (!fallBackToPrimarySearch())
        return;
    if (_activeNotes) {
        editNotes([](QPlainTextEdit& notes) { notes.clear(); });
        return;
    }
    setFieldText(QString(), 0);
    if (const ChangedCallback onChanged = _onChanged)
        onChanged(QString());
    notify();
}

void VirtualKeyboardProvider::submit()
{
    if (const SubmittedCallback onSubmitted = _onSubmitted)
        onSubmitted();
    // Hiding comes after the callback, so the keyboard ends up hidden even if the callback
    // attached another field with autoShow. The field itself stays attached.
    hide();
}

void VirtualKeyboardProvider::toggleCaps()
{
    _isCaps = !_isCaps;
    notify();
}

void VirtualKeyboardProvider::toggleNumeric()
{
    _isNumeric = !_isNumeric;
    notify();
}

std::optional<QString> VirtualKeyboardProvider::normalizeLayout(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Accepts the label that layoutDisplayLabel() shows, so a displayed name can be passed back to
    // setLayout().
    if (trimmed == QStringLiteral("عربي"))
        return QStringLiteral("AR");
    const QString upper = trimmed.toUpper();
    if (upper == QLatin1String("AZERTY") || upper == QLatin1String("QWERTY") || upper == QLatin1String("AR"))
        return upper;
    return std::nullopt;
}

void VirtualKeyboardProvider::setLayout(const QString& name)
{
    const std::optional<QString> layout = normalizeLayout(name);
    if (!layout)
        return;
    if (*layout != _layout) {
        _layout = *layout;
        notify();
    }
    // Written even when the layout is unchanged, which stores the normalized spelling: a stored
    // "qwerty" is replaced by "QWERTY" once that layout is chosen again.
    preferences().setString(kLayoutKey, *layout);
}

void VirtualKeyboardProvider::toggleLayout()
{
    if (_layout == QLatin1String("AZERTY"))
        setLayout(QStringLiteral("QWERTY"));
    else if (_layout == QLatin1String("QWERTY"))
        setLayout(QStringLiteral("AR"));
    else
        setLayout(QStringLiteral("AZERTY"));
}

void VirtualKeyboardProvider::setPlayKeySound(bool on)
{
    if (on == _keySoundEnabled)
        return;
    _keySoundEnabled = on;
    notify();
    preferences().setBool(kKeySoundKey, on);
}

void VirtualKeyboardProvider::toggleKeySound()
{
    setPlayKeySound(!_keySoundEnabled);
}

void VirtualKeyboardProvider::registerTopLocalKeyboard(const QObject* view)
{
    // A view counts once however often it registers, so one unregister call removes it. The list
    // holds plain addresses and does not notice destruction: a view must unregister before it goes
    // away, or hasTopLocalKeyboard() stays true.
    if (!view || _topLocalKeyboards.contains(view))
        return;
    _topLocalKeyboards.append(view);
    notify();
}

void VirtualKeyboardProvider::unregisterTopLocalKeyboard(const QObject* view)
{
    if (!_topLocalKeyboards.removeOne(view))
        return;
    notify();
}

void VirtualKeyboardProvider::loadPreferences()
{
    // The timer that calls this can fire after dispose(), though not after destruction.
    if (_isDisposed)
        return;
    bool changedValue = false;
    if (const std::optional<bool> keySound = preferences().getBool(kKeySoundKey);
        keySound && *keySound != _keySoundEnabled) {
        _keySoundEnabled = *keySound;
        changedValue = true;
    }
    if (const std::optional<QString> stored = preferences().getString(kLayoutKey)) {
        const std::optional<QString> layout = normalizeLayout(*stored);
        // A stored name that is not recognised leaves the current layout in place. Both
        // preferences share one notification at the end.
        if (layout && *layout != _layout) {
            _layout = *layout;
            changedValue = true;
        }
    }
    if (changedValue)
        notify();
}

void VirtualKeyboardProvider::dispose()
{
    if (_isDisposed)
        return;
    // The text connection stays open, but its handler checks this flag; the flag also keeps
    // setAutoFocusEnabled() from connecting again.
    _isDisposed = true;
    disconnect(_focusConnection);
}
