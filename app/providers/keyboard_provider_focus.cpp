#include "providers/keyboard_provider.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// The editable text of a focused widget: the widget itself or the nearest enclosing one; the
// line edit inside a spin box or an editable combo box. Read-only text is not editable.
QLineEdit* editableTextOf(QWidget* widget)
{
    for (QWidget* candidate = widget; candidate; candidate = candidate->parentWidget()) {
        QLineEdit* edit = nullptr;
        if (auto* lineEdit = qobject_cast<QLineEdit*>(candidate))
            edit = lineEdit;
        else if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(candidate))
            edit = spinBox->findChild<QLineEdit*>();
        else if (auto* comboBox = qobject_cast<QComboBox*>(candidate))
            edit = comboBox->lineEdit();
        else
            continue;
        return edit && !edit->isReadOnly() ? edit : nullptr;
    }
    return nullptr;
}

// The focused note, or the note the focused widget (its viewport) belongs to; none when the
// note is read-only (a statement's preview) or a line field is nearer.
QPlainTextEdit* editableNotesOf(QWidget* widget)
{
    for (QWidget* candidate = widget; candidate; candidate = candidate->parentWidget()) {
        if (qobject_cast<QLineEdit*>(candidate))
            return nullptr;
        if (auto* notes = qobject_cast<QPlainTextEdit*>(candidate))
            return notes->isReadOnly() ? nullptr : notes;
    }
    return nullptr;
}

// The widget a label would name: the spin box or combo box around a line edit, else the edit.
QWidget* decoratedFieldOf(QLineEdit* edit)
{
    for (QWidget* parent = edit->parentWidget(); parent; parent = parent->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))
            return parent;
    return edit;
}

QString labelTextOf(QWidget* field)
{
    const QList<QLabel*> labels = field->window()->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->buddy() != field)
            continue;
        QString text = label->text().remove(QLatin1Char('&')).trimmed();
        if (text.endsWith(QLatin1Char(':')))
            text.chop(1);
        return text.trimmed();
    }
    return {};
}

bool isNumericField(const QLineEdit* edit, const QWidget* decorated)
{
    if (qobject_cast<const QAbstractSpinBox*>(decorated))
        return true;
    const QValidator* validator = edit->validator();
    if (qobject_cast<const QIntValidator*>(validator) || qobject_cast<const QDoubleValidator*>(validator))
        return true;
    const Qt::InputMethodHints numberHints = Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly
        | Qt::ImhDialableCharactersOnly | Qt::ImhPreferNumbers;
    return (edit->inputMethodHints() & numberHints) != 0;
}

} // namespace

void VirtualKeyboardProvider::setAutoFocusEnabled()
{
    if (_isDisposed || _focusConnection)
        return;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        _focusConnection = connect(app, &QApplication::focusChanged, this, [this] { attachToFocusedField(); });
}

void VirtualKeyboardProvider::handleGlobalPointerDown()
{
    scheduleFocusCheck();
}

void VirtualKeyboardProvider::handleGlobalPointerUp()
{
    scheduleFocusCheck();
}

void VirtualKeyboardProvider::scheduleFocusCheck()
{
    if (_pointerInsideKeyboard || _isDisposed)
        return;
    // After the press has been handled, so that a field it focused is the one found.
    QTimer::singleShot(0, this, [this] {
        if (!_pointerInsideKeyboard && !_isDisposed)
            attachToFocusedField();
    });
}

void VirtualKeyboardProvider::attachToFocusedField()
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !focused->hasFocus() || !focused->isVisible())
        return;
    if (QPlainTextEdit* notes = editableNotesOf(focused)) {
        attachFocusedNotes(notes);
        return;
    }
    QLineEdit* edit = editableTextOf(focused);
    if (!edit)
        return;
    if (edit == _activeController && _isVisible)
        return;

    QWidget* decorated = decoratedFieldOf(edit);
    AttachOptions options;
    options.autoShow = true;
    options.hint = focusedHint(edit->placeholderText(), decorated);
    options.isObscure = edit->echoMode() != QLineEdit::Normal;
    options.isNumeric = isNumericField(edit, decorated);

    // The keyboard's edits are programmatic (textChanged only); screens that follow typing
    // listen to textEdited and returnPressed, so the keyboard reports its edits through them.
    const QPointer<QLineEdit> field(edit);
    options.onChanged = [field](const QString& text) {
        if (field)
            emit field->textEdited(text);
    };
    options.onSubmitted = [field] {
        if (!field)
            return;
        if (field->hasAcceptableInput())
            emit field->returnPressed();
        if (field)
            emit field->editingFinished();
    };
    attach(edit, options);
}

// A focused field's own hint, else its label's text, else the one held, else the default.
QString VirtualKeyboardProvider::focusedHint(const QString& placeholder, QWidget* labelled) const
{
    if (!placeholder.isEmpty())
        return placeholder;
    if (const QString label = labelTextOf(labelled); !label.isEmpty())
        return label;
    return _hint.value_or(QStringLiteral("Saisie tactile..."));
}

void VirtualKeyboardProvider::attachFocusedNotes(QPlainTextEdit* notes)
{
    if (notes == _activeNotes && _isVisible)
        return;
    AttachOptions options;
    options.autoShow = true;
    options.hint = focusedHint(notes->placeholderText(), notes);
    options.isNumeric = false;
    attach(notes, options);
}
