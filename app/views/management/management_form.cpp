/*
 * Supplies the common parts of the management edit forms: captioned fields, an error line,
 * scrolled content, a save footer and the save itself. The free functions build and drive the
 * widgets; ManagementEditForm calls them on its own _errorLine and _footer. A form goes through
 * saveWith, which locks it, runs the write, then either closes it or unlocks it with the error
 * shown.
 */
#include "views/management/management_form.h"

#include <exception>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/pos_dialog_shell.h"

using namespace CartViews;

namespace ManagementForm {

// Makes a blank field a missing value: "  Paul " gives "Paul", while three spaces give nullopt and
// not an empty string.
std::optional<QString> cleaned(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QWidget* labelled(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* label = FormLook::caption(caption, block);
    // The buddy link lets a shortcut in the caption move the focus to the field.
    label->setBuddy(field);
    column->addWidget(label);
    field->setParent(block);
    column->addWidget(field);
    return block;
}

// Starts hidden, which setError relies on to tell whether the line has to appear. The boxed form
// draws a tinted frame, so its label is given no background or border of its own.
ErrorLine errorLine(QWidget* parent, const QString& boxName, const QString& textName, bool boxed)
{
    ErrorLine line;
    const QColor red = AppTheme::accentRedOf(parent);
    line.box = new QWidget(parent);
    line.box->setObjectName(boxName);
    auto* row = new QHBoxLayout(line.box);
    if (boxed) {
        line.box->setAttribute(Qt::WA_StyledBackground, true);
        line.box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                                    .arg(boxName, colourText(withAlpha(red, 0.1)), colourText(withAlpha(red, 0.4))));
        row->setContentsMargins(12, 10, 12, 10);
    } else {
        row->setContentsMargins(0, 4, 0, 0);
    }
    row->addWidget(iconLabel(QStringLiteral("error_outline"), 18, red, line.box));
    line.text = new QLabel(line.box);
    line.text->setObjectName(textName);
    line.text->setWordWrap(true);
    line.text->setStyleSheet(boxed ? QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;").arg(colourText(red))
                                   : QStringLiteral("color: %1; font-weight: 600;").arg(colourText(red)));
    row->addWidget(line.text, 1);
    line.box->hide();
    return line;
}

void setError(PosDialogShell* form, const ErrorLine& line, const QString& text)
{
    const bool shown = !text.isEmpty();
    line.text->setText(text);
    // Equal values mean the box is in the wrong state: text to show while hidden, or none while
    // shown. Only then does the form's height need refitting; one error replacing another just
    // changes the text.
    if (shown == line.box->isHidden()) {
        line.box->setVisible(shown);
        FormLook::refitForm(form);
    }
}

QString errorText(const ErrorLine& line)
{
    return line.box->isHidden() ? QString() : line.text->text();
}

// The body is not yet set on the scroll area. The caller first fills the column, then
// overErrorLine completes it.
ScrolledFields scrolledFields(QWidget* form)
{
    ScrolledFields out;
    out.scroll = new FormScroll(form);
    out.body = new QWidget(out.scroll);
    out.column = new QVBoxLayout(out.body);
    out.column->setContentsMargins(18, 14, 18, 14);
    out.column->setSpacing(12);
    return out;
}

// Call it once the fields are in, as the stretch has to come after them to keep them at the top.
// The error row sits below the scroll area, so it stays in view wherever the fields are scrolled
// to. The new line is handed back through error.
QWidget* overErrorLine(QWidget* form, const ScrolledFields& fields, ErrorLine& error, const QString& boxName, const QString& textName)
{
    fields.column->addStretch(1);
    fields.scroll->setWidget(fields.body);
    auto* holder = new QWidget(form);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(fields.scroll, 1);
    error = errorLine(holder, boxName, textName, true);
    auto* errorRow = new QHBoxLayout();
    errorRow->setContentsMargins(18, 6, 18, 8);
    errorRow->addWidget(error.box);
    stack->addLayout(errorRow);
    return holder;
}

SaveFooter saveFooter(PosDialogShell* form, const QString& prefix, const QString& saveText)
{
    SaveFooter footer;
    // Fills just the base part of SaveFooter; the ring is added next because it needs the action
    // button. A prefix of "lot" names the buttons "lotCancel" and "lotSave".
    static_cast<FormLook::Footer&>(footer) = FormLook::footer(
        form, {prefix + QStringLiteral("Cancel"), saveText, prefix + QStringLiteral("Save"), QStringLiteral("check"), AppTheme::primaryGreenOf(form), false});
    footer.ring = new ButtonProgressRing(footer.action, Qt::white);
    return footer;
}

void setSaving(PosDialogShell* form, const SaveFooter& footer, bool saving)
{
    footer.ring->setRunning(saving);
    footer.cancel->setEnabled(!saving);
    footer.action->setEnabled(!saving);
    // Looked up by name and skipped when not found, so a shell without a close button works too.
    if (auto* close = form->findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        close->setEnabled(!saving);
}

} // namespace ManagementForm

ManagementEditForm::ManagementEditForm(const PosDialogShell::Options& options, QWidget* parent)
    : PosDialogShell(options, parent)
{
}

QString ManagementEditForm::errorText() const
{
    return ManagementForm::errorText(_errorLine);
}

void ManagementEditForm::setError(const QString& text)
{
    ManagementForm::setError(this, _errorLine, text);
}

void ManagementEditForm::setSaving(bool saving)
{
    _saving = saving;
    ManagementForm::setSaving(this, _footer, saving);
}

// Runs the write on the spot and closes the form when it returns. If it throws, the form is
// unlocked and stays open with its input and the message. The constructor fills none of
// _errorLine, _footer and _keyboard, so a form has to set them before this is called.
void ManagementEditForm::saveWith(const std::function<void()>& write)
{
    setError(QString());
    setSaving(true);
    try {
        write();
    } catch (const std::exception& error) {
        setSaving(false);
        setError(QStringLiteral("Enregistrement impossible : ") + QString::fromUtf8(error.what()));
        return;
    }
    // Only the flag is cleared; the buttons stay disabled, as the form is about to close.
    _saving = false;
    _keyboard->releaseLater(fields());
    accept();
}

void ManagementEditForm::reject()
{
    // Closing is refused while a save is under way: the editor then reports its outcome.
    if (_saving)
        return;
    // Both ways out, here and in saveWith, release the keyboard from the fields before the form
    // closes.
    _keyboard->releaseLater(fields());
    PosDialogShell::reject();
}

void ManagementEditForm::showEvent(QShowEvent* event)
{
    // The base class handles the showing first, then the height is fitted to the content.
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}

void ManagementEditForm::refit()
{
    FormLook::refitForm(this);
}
