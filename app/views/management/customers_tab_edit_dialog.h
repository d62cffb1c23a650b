#pragma once

#include <functional>
#include <optional>

#include "models/customer.h"
#include "views/management/management_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The editor of one customer from the customers tab: type, name, phone, town, e-mail,
// address and, for a company, the ICE. It builds the updated customer and hands it to the
// writer it was given; it closes accepted only once the writer returned. A writer that throws
// leaves the editor open with the error under its fields.
class CustomersTabEditDialog : public ManagementEditForm {
    Q_OBJECT

public:
    using Writer = std::function<void(const Customer&)>;

    CustomersTabEditDialog(const Customer& customer, Writer writer, QWidget* parent = nullptr);
    ~CustomersTabEditDialog() override;

    // What the form holds, as it would be written (balance, limit, points and the wholesale
    // flag are the edited customer's).
    Customer updatedCustomer() const;
    void setType(int isParticulier);
    int type() const { return _type; }
    void save();

protected:
    QList<QLineEdit*> fields() const override;

private:
    void buildForm();
    void refreshType();

    Customer _customer;
    Writer _writer;
    int _type = 1;
    QPushButton* _person = nullptr;
    QPushButton* _company = nullptr;
    QLabel* _nameLabel = nullptr;
    QLineEdit* _name = nullptr;
    QLineEdit* _phone = nullptr;
    QLineEdit* _town = nullptr;
    QLineEdit* _email = nullptr;
    QLineEdit* _address = nullptr;
    QWidget* _iceBlock = nullptr;
    QLineEdit* _ice = nullptr;
};
