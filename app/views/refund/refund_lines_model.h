#pragma once

#include <QAbstractListModel>
#include <QPointer>

class RefundDialogState;

// The loaded ticket's lines as rows (row = line index), with what the row shows taken from
// the dialog's state; a change of selection repaints every row, a new ticket resets.
class RefundLinesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        DetailRole,      // "Réf: … • Acheté : …"
        SerialRole,      // "IMEI: …" or empty
        VariantRole,     // "Variante : …" or empty
        SupplierRole,    // the supplier chip's text
        CanAssociateRole, // the "Associer" button is offered
        RestockRole,     // the destination chip (bool), shown only when selected
        SelectedRole,
        UnitPriceRole,   // app format
        SoldQtyRole,     // whole number text
        QtyTextRole,     // "R / Q"
        CanMinusRole,
        CanPlusRole,
        TotalRole,       // dot format
    };

    RefundLinesModel(RefundDialogState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    static QString wholeText(double quantity);

private:
    void onChanged();

    RefundDialogState& _state;
    int _rows = 0;
};
