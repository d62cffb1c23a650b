#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include "models/product.h"

class ProductSearchFieldModel;

// Paints one suggestion of the product search field: picture, bold label over "Réf: " and the
// barcode, and at the end the stock badge over the price. The chosen product's row is tinted
// with the field's accent, the current row (keyboard) is framed.
class ProductSearchFieldDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 56;

    ProductSearchFieldDelegate(const ProductSearchFieldModel& model, const QWidget* theme, QObject* parent = nullptr);

    void setAccent(const QColor& accent) { _accent = accent; }

    // "Sans stock" for a service, else "Stock: " and the stock truncated toward zero.
    static QString badgeText(const Product& product);
    // Blue for a service, green above 0, red at 0 or below.
    static QColor badgeColour(const Product& product, const QWidget* theme);
    // "Réf: " ref, and " • " barcode when it has one.
    static QString detailText(const Product& product);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ProductSearchFieldModel& _model;
    const QWidget* _theme;
    QColor _accent;
};
