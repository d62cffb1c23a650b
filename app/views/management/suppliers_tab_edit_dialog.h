#pragma once

#include <functional>

#include "app/models/supplier.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class DialogKeyboard;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The editor of one supplier from the suppliers tab: name, code, ICE, phone, town, e-mail and
// address. It builds the updated supplier (blank fields as none) and hands it to the writer it
// was given; it closes accepted only once the writer returned. A writer that throws leaves the
// editor open with the error in its red box, so that it can be corrected or closed.
class SuppliersTabEditDialog : public PosDialogShell {
    Q_OBJECT

public:
    using Writer = std::function<void(const Supplier&)>;

    SuppliersTabEditDialog(const Supplier& supplier, Writer writer, QWidget* parent = nullptr);
    ~SuppliersTabEditDialog() override;

    // The field trimmed, or none when nothing is left.
    static std::optional<QString> cleanField(const QString& text);
    Supplier updatedSupplier() const;
    void save();
    QString errorText() const;
    bool isSaving() const { return _saving; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // The dialog takes the height of its fields again (an error shown under them).
    void refit();

private:
    QLineEdit* addField(QWidget* parent, const QString& name, const std::optional<QString>& text);
    void setError(const QString& text);
    void setSaving(bool saving);
    QList<QLineEdit*> fields() const;

    Supplier _supplier;
    Writer _writer;
    bool _saving = false;
    DialogKeyboard* _keyboard = nullptr;
    QLineEdit* _name = nullptr;
    QLineEdit* _code = nullptr;
    QLineEdit* _ice = nullptr;
    QLineEdit* _phone = nullptr;
    QLineEdit* _town = nullptr;
    QLineEdit* _email = nullptr;
    QLineEdit* _address = nullptr;
    QWidget* _errorBox = nullptr;
    QLabel* _error = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _saveButton = nullptr;
    ButtonProgressRing* _ring = nullptr;
};
