#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "app/models/dolibarr_warehouse.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLineEdit;

// The fields of one warehouse, filled from it; "Enregistrer" refuses an empty name and keeps
// the dialog open. "Annuler", Escape and the close button answer no.
class WarehouseManagementEditDialog : public PosDialogShell {
    Q_OBJECT

public:
    // The six values as typed, trimmed: name, place, town, phone, address, description.
    struct Values {
        QString name;
        QString place;
        QString town;
        QString phone;
        QString address;
        QString description;
    };

    WarehouseManagementEditDialog(const DolibarrWarehouse& warehouse, QWidget* parent);

    // The values on "Enregistrer", none otherwise.
    static std::optional<Values> ask(const DolibarrWarehouse& warehouse, QWidget* parent);
    // The warehouse as saved from `values`: same id, status and zip; the town falls back on
    // the place, then on the name; empty optional fields are absent.
    static DolibarrWarehouse updated(const DolibarrWarehouse& warehouse, const Values& values);

    QLineEdit* field(int index) const { return _fields.value(index); }
    Values values() const;
    void save();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QList<QLineEdit*> _fields;
    DialogKeyboard* _keyboard = nullptr;
};
