#pragma once

#include <QAbstractListModel>
#include <QList>

#include "views/management/variant_matrix_editor_rules.h"

// The rows of the variant editor, in display order: the stored variants as read, then the
// generated ones. The three typed texts are edited in place through setData.
class VariantMatrixEditorModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Field { barcode = 0, price = 1, stock = 2 };
    enum Role {
        BarcodeRole = Qt::UserRole + 1, // the three roles follow the order of Field
        PriceRole,
        StockRole,
        SkuRole,
        ColourRole, // QColor, invalid when the row has no readable colour
    };

    explicit VariantMatrixEditorModel(QObject* parent = nullptr);

    static int roleOf(Field field) { return BarcodeRole + int(field); }

    const QList<VariantRowDraft>& rows() const { return _rows; }
    VariantRowDraft rowAt(int row) const { return _rows.value(row); }
    void appendRows(const QList<VariantRowDraft>& rows);
    // Takes the row out; none when `row` is outside the list.
    std::optional<VariantRowDraft> takeRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<VariantRowDraft> _rows;
};
