#pragma once

#include <optional>

#include "app/models/supplier.h"
#include "views/management/management_form.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLabel;
class QLineEdit;

// The form that creates one supplier, from the suppliers tab, the stock entry dialog and the
// product forms. It asks the catalogue holder to create it (in the ERP when it answers, else
// locally under a temporary id with its creation queued) and closes with the stored supplier.
// Closing it while a creation runs does not stop the creation; the opener then gets nothing.
class CreateSupplierDialog : public PosDialogShell {
    Q_OBJECT

public:
    explicit CreateSupplierDialog(QWidget* parent = nullptr);
    ~CreateSupplierDialog() override;

    // Opens the form over `parent`'s window; modal. The created supplier, or none when the
    // form was closed without one.
    static std::optional<Supplier> ask(QWidget* parent);

    std::optional<Supplier> createdSupplier() const { return _created; }
    void save();
    bool isSaving() const { return _saving; }
    // The message under the name field, empty when none is shown.
    QString nameErrorText() const;

signals:
    // A creation ended (created or failed), whether or not the form is still open.
    void saveFinished();

protected:
    void showEvent(QShowEvent* event) override;
    // The dialog takes the height of its fields again (an error shown under them).
    void refit();

private:
    QLineEdit* addField(const QString& name, const QString& label, const QString& icon, bool numeric, bool phone, bool email);
    void setSaving(bool saving);
    void toggleKeyboard();
    QList<QLineEdit*> fields() const;

    bool _saving = false;
    std::optional<Supplier> _created;
    DialogKeyboard* _keyboard = nullptr;
    QLineEdit* _name = nullptr;
    QLabel* _nameError = nullptr;
    QLineEdit* _code = nullptr;
    QLineEdit* _ice = nullptr;
    QLineEdit* _phone = nullptr;
    QLineEdit* _email = nullptr;
    QLineEdit* _town = nullptr;
    QLineEdit* _address = nullptr;
    ManagementForm::SaveFooter _footer;
};
