#pragma once

#include <functional>
#include <optional>

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

class QWidget;
class PreferenceStore;

// The one state behind every on-screen keyboard: which text field it types into, whether it
// is shown, its layout and mode, and the edits themselves. Created once by the root view and
// handed to the pages and keyboards below it. UI thread only.
//
// Fields attach explicitly (attach) and also by focus: whenever a text field gets the focus,
// or after a press on the page while one holds it, the keyboard attaches to it and shows.
// The provider only refers to fields and callbacks; it never owns them. A field that goes
// away is simply no longer attached. A field is a one-line edit or a multi-line note; the keys
// type into a note the way they do into a line (the note's own line feeds come from the
// hardware keys: the keys' Enter validates).
//
// Preferences: "pos_vk_play_key_sound" (bool, true) and "pos_virtual_keyboard_layout" (text,
// "AZERTY"), read shortly after construction and written on change.
class VirtualKeyboardProvider : public QObject {
    Q_OBJECT
public:
    // Makes the keyboard reachable from every widget below `scope` (the root view docks one).
    static void provide(QWidget* scope, VirtualKeyboardProvider* keyboard);
    // The keyboard provided on `context` or one of its ancestors, or null.
    static VirtualKeyboardProvider* of(const QWidget* context);

    using ChangedCallback = std::function<void(const QString&)>;
    using SubmittedCallback = std::function<void()>;

    struct AttachOptions {
        bool autoShow = false;
        std::optional<QString> hint;
        std::optional<bool> isNumeric; // absent keeps the current numeric mode
        bool isObscure = false;
        ChangedCallback onChanged;
        SubmittedCallback onSubmitted;
    };

    // The preferences keep the layout and the key sound; they must outlive the provider.
    explicit VirtualKeyboardProvider(PreferenceStore& preferences, QObject* parent = nullptr);
    ~VirtualKeyboardProvider() override;

    // The master sound switch ("pos_sound_effects", default on) is read through this; the
    // settings store may install its own getter. An empty function puts the preference back.
    void setSoundsMasterSource(std::function<bool()> source);

    bool isVisible() const { return _isVisible; }
    // The attached one-line field; none while a note or nothing is attached.
    QLineEdit* activeController() const { return _activeController; }
    // The attached multi-line note; none while a line or nothing is attached.
    QPlainTextEdit* activeNotes() const { return _activeNotes; }
    // Whichever field is attached, line or note.
    QWidget* activeField() const;
    std::optional<QString> hint() const { return _hint; }
    bool hasOnChanged() const { return static_cast<bool>(_onChanged); }
    bool hasOnSubmitted() const { return static_cast<bool>(_onSubmitted); }
    QLineEdit* primarySearchController() const { return _primarySearchController; }
    bool isCaps() const { return _isCaps; }
    bool isNumeric() const { return _isNumeric; }
    bool isObscure() const { return _isObscure; }
    QString layout() const { return _layout; }
    bool keySoundEnabled() const { return _keySoundEnabled; }
    bool pointerInsideKeyboard() const { return _pointerInsideKeyboard; }
    bool isDisposed() const { return _isDisposed; }

    QString activeText() const;
    bool isArabicLayout() const { return _layout == QLatin1String("AR"); }
    // "عربي" for the Arabic layout, else the layout name.
    QString layoutDisplayLabel() const;
    bool playKeySound() const;
    bool hasTopLocalKeyboard() const { return !_topLocalKeyboards.isEmpty(); }

    void attach(QLineEdit* controller);
    void attach(QLineEdit* controller, const AttachOptions& options);
    void attach(QPlainTextEdit* notes, const AttachOptions& options);
    // Either kind of field; any other than the attached one: nothing happens.
    void detach(QWidget* field);
    // The preview shows what it types: it masks it again, or shows it, when the attached field's
    // masking is switched (an eye beside a PIN or a key), which no signal of the field tells.
    void followMasking(QLineEdit* controller);
    void show();
    void hide();
    void toggleVisibility();

    void registerPrimarySearch(QLineEdit* controller, const std::optional<QString>& hint = std::nullopt,
                               ChangedCallback onChanged = {}, SubmittedCallback onSubmitted = {});
    void unregisterPrimarySearch(QLineEdit* controller);
    void clearPrimarySearch();
    // Attachment by focus is always on; kept for the settings window, which calls it.
    void setAutoFocusEnabled();

    // Reported by the page wrapper for presses and releases over the pages and dialogs.
    void handleGlobalPointerDown();
    void handleGlobalPointerUp();
    void setPointerInsideKeyboard(bool inside) { _pointerInsideKeyboard = inside; }

    void insert(const QString& text);
    void backspace();
    void clear();
    void submit();
    void toggleCaps();
    void toggleNumeric();
    void setLayout(const QString& name);
    void toggleLayout();
    void setPlayKeySound(bool on);
    void toggleKeySound();

    void registerTopLocalKeyboard(const QObject* view);
    void unregisterTopLocalKeyboard(const QObject* view);

    // Stops listening to focus changes and notifying; the values stay readable.
    void dispose();

    // "AZERTY", "QWERTY" or "AR" (any letter case, blanks around), and "عربي" for "AR";
    // anything else is refused.
    static std::optional<QString> normalizeLayout(const QString& name);

signals:
    // Every change of the state above, edits included.
    void changed();
    // The active field's text changed, the keys' own edits included (its screen set it, or the
    // hardware keys typed into it): only what shows that text follows, not every listener of
    // changed() (a scan typed into the search would otherwise redraw them at each character).
    void activeTextChanged();

private:
    void notify();
    bool fallBackToPrimarySearch();
    void setFieldText(const QString& text, int caret);
    void takeAttachOptions(bool same, bool primary, const AttachOptions& options);
    void editNotes(const std::function<void(QPlainTextEdit&)>& edit);
    void attachToFocusedField();
    void attachFocusedNotes(QPlainTextEdit* notes);
    QString focusedHint(const QString& placeholder, QWidget* labelled) const;
    void scheduleFocusCheck();
    void loadPreferences();
    PreferenceStore& preferences() const;

    PreferenceStore& _preferences;
    std::function<bool()> _soundsMasterSource;

    bool _isVisible = false;
    QPointer<QLineEdit> _activeController;
    QPointer<QPlainTextEdit> _activeNotes;
    ChangedCallback _onChanged;
    SubmittedCallback _onSubmitted;
    std::optional<QString> _hint;

    QPointer<QLineEdit> _primarySearchController;
    std::optional<QString> _primarySearchHint;
    ChangedCallback _primarySearchOnChanged;
    SubmittedCallback _primarySearchOnSubmitted;

    bool _isCaps = false;
    bool _isNumeric = false;
    bool _isObscure = false;
    QString _layout = QStringLiteral("AZERTY");
    bool _keySoundEnabled = true;
    bool _pointerInsideKeyboard = false;
    QList<const QObject*> _topLocalKeyboards;
    bool _isDisposed = false;
    QMetaObject::Connection _focusConnection;
    // The field whose text the preview shows, followed when a screen sets it (a list's editor is
    // given its value after it is attached) or a hardware key types into it.
    QPointer<QWidget> _watchedController;
    QMetaObject::Connection _textConnection;
};
