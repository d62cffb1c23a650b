#pragma once

#include <functional>

#include "app/models/supplier.h"
#include "views/management/management_form.h"

class QLineEdit;
class QWidget;

// The editor of one supplier from the suppliers tab: name, code, ICE, phone, town, e-mail and
// address. It builds the updated supplier (blank fields as none) and hands it to the writer it
// was given; it closes accepted only once the writer returned. A writer that throws leaves the
// editor open with the error in its red box, so that it can be corrected or closed.
class SuppliersTabEditDialog : public ManagementEditForm {
    Q_OBJECT

public:
    using Writer = std::function<void(const Supplier&)>;

    SuppliersTabEditDialog(const Supplier& supplier, Writer writer, QWidget* parent = nullptr);
    ~SuppliersTabEditDialog() override;

    // The field trimmed, or none when nothing is left.
    static std::optional<QString> cleanField(const QString& text);
    Supplier updatedSupplier() const;
    void save();

protected:
    QList<QLineEdit*> fields() const override;

private:

    Supplier _supplier;
    Writer _writer;
    QLineEdit* _name = nullptr;
    QLineEdit* _code = nullptr;
    QLineEdit* _ice = nullptr;
    QLineEdit* _phone = nullptr;
    QLineEdit* _town = nullptr;
    QLineEdit* _email = nullptr;
    QLineEdit* _address = nullptr;
};
