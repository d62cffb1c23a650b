#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "views/widgets/form_look.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class DialogKeyboard;
class QLabel;
class QLineEdit;
class QShowEvent;
class QVBoxLayout;
class QWidget;

// What the back office's customer, supplier and workshop forms share: the labelled fields, the error
// line under them and the save footer with its progress ring.
namespace ManagementForm {

// The field trimmed, or none when nothing is left.
std::optional<QString> cleaned(const QString& text);

// `field` under its muted caption, in a block of its own (the caption is the field's buddy).
QWidget* labelled(const QString& caption, QWidget* field, QWidget* parent);

// The red line under the fields, hidden until an error is shown. Boxed, it sits in a tinted
// frame; otherwise it is a plain line with its icon.
struct ErrorLine {
    QWidget* box = nullptr;
    QLabel* text = nullptr;
};
ErrorLine errorLine(QWidget* parent, const QString& boxName, const QString& textName, bool boxed);
// Shows `text` (hides the line when empty); the form grows or shrinks to keep it in sight.
void setError(PosDialogShell* form, const ErrorLine& line, const QString& text);
// The shown error, empty when none.
QString errorText(const ErrorLine& line);

// The fields of an editor in a scroll area, their column spaced 12 within margins of 18 by 14.
struct ScrolledFields {
    FormScroll* scroll = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* column = nullptr;
};
ScrolledFields scrolledFields(QWidget* form);
// Closes the column and sets the body in its scroll area; returns the scrolled fields over the
// boxed error line (kept in `error`), so that a refusal stays in sight above the footer.
QWidget* overErrorLine(QWidget* form, const ScrolledFields& fields, ErrorLine& error, const QString& boxName, const QString& textName);

// "Annuler" and the green save button named `prefix` + "Cancel" / "Save", the ring in the
// latter.
struct SaveFooter : FormLook::Footer {
    ButtonProgressRing* ring = nullptr;
};
SaveFooter saveFooter(PosDialogShell* form, const QString& prefix, const QString& saveText);
// While saving, the ring turns and neither the buttons nor the shell's close answer.
void setSaving(PosDialogShell* form, const SaveFooter& footer, bool saving);

} // namespace ManagementForm

// The editor of one record of a tab (a customer, a supplier) that hands what it holds to the
// writer it was given: it closes accepted only once the writer returned; a writer that throws
// leaves it open with the error under its fields, so that it can be corrected or closed.
class ManagementEditForm : public PosDialogShell {
    Q_OBJECT

public:
    QString errorText() const;
    bool isSaving() const { return _saving; }

public slots:
    void reject() override;

protected:
    ManagementEditForm(const PosDialogShell::Options& options, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    // The dialog takes the height of its fields again (an error shown under them).
    void refit();
    void setError(const QString& text);
    void setSaving(bool saving);
    // Runs `write` with the form locked; returned, the keyboard lets go of the fields and the
    // form closes accepted.
    void saveWith(const std::function<void()>& write);
    // The text fields the on-screen keyboard may hold.
    virtual QList<QLineEdit*> fields() const = 0;

    bool _saving = false;
    DialogKeyboard* _keyboard = nullptr;
    ManagementForm::ErrorLine _errorLine;
    ManagementForm::SaveFooter _footer;
};
