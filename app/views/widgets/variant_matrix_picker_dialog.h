#pragma once

#include <optional>

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include "models/product.h"
#include "models/product_variant.h"

class QLabel;
class QStackedWidget;
class QTableView;
class VariantMatrixModel;

// The size-and-colour grid in which the cashier picks the exact variant of a product: one row
// per size, one column per colour, each cell with its free stock and price. It only chooses;
// the caller puts the variant on the ticket.
class VariantMatrixPickerDialog : public QDialog {
    Q_OBJECT

public:
    // Modal; the tapped variant, or none when closed without a choice.
    static std::optional<ProductVariant> show(QWidget* context, const Product& product, const QList<ProductVariant>& variants);

    VariantMatrixPickerDialog(const Product& product, const QList<ProductVariant>& variants, QWidget* parent = nullptr);

    std::optional<ProductVariant> chosen() const { return _chosen; }
    // Chooses the cell at (size row, colour column); nothing for an empty or blocked cell.
    void tapCell(int sizeRow, int colourColumn);
    VariantMatrixModel* matrix() const { return _model; }
    QTableView* table() const { return _table; }

    static int sizeRank(const QString& label);
    static QStringList sortedSizes(const QStringList& labels);
    static std::optional<QColor> parseHexColor(const std::optional<QString>& code);
    static QColor resolveSwatchColor(const QString& label, const std::optional<QString>& code);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void fitToWindow();

    Product _product;
    QList<ProductVariant> _variants;
    std::optional<ProductVariant> _chosen;
    VariantMatrixModel* _model = nullptr;
    QStackedWidget* _pages = nullptr;
    QTableView* _table = nullptr;
    QLabel* _title = nullptr;
    QLabel* _legendOut = nullptr;
};
