#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include "models/cart_item.h"

// Look-ups and sums over the lines of one tab, so that adding a line to a long ticket costs what
// it costs on a short one: the lines of a product (or a variant) by position, the components of
// combo lines, and the running sums of the totals.
//
// Staleness: the index keeps a shallow copy of the line list it describes. While it holds that
// copy the list's buffer is shared, so any change made to the tab's lines through the list
// detaches them onto a new buffer; comparing the two buffers tells whether the index still
// describes the lines, without every writer of the lines having to know of the index. The owner
// releases the copy just before changing the lines in place itself (so that the change does not
// copy the whole list) and reports the change right after. A reference into the lines taken
// before the index shares them and written through afterwards would go unseen: the owner never
// holds one across a use of the index.
//
// Sums are accumulated in line order, term by term, exactly as a scan of the lines does, so every
// figure read here equals the scan's to the last bit.
class CartLineIndex {
public:
    // True when the index describes exactly these lines of this tab.
    bool describes(const QString& tabId, const QList<CartItem>& lines) const;
    void rebuild(const QString& tabId, const QList<CartItem>& lines);
    // Drops the shared copy; the index describes nothing until appended() or changed().
    void release();
    // After the owner, having released the index, appended one line.
    void appended(const QList<CartItem>& lines);
    // After the owner, having released the index, changed the quantity, price or discount of the
    // line at `index`, and nothing else (not its product, variant or note).
    void changed(int index, const QList<CartItem>& lines);

    // Positions of the lines of a product, in line order.
    QList<int> positionsOfProduct(qint64 productId) const { return _byProduct.value(productId); }
    // getProductQuantityInCart over the described lines.
    double productQuantity(qint64 productId, std::optional<int> excludeIndex) const;
    // Positions that getVariantQuantityInCart must look at, in line order: lines of the product
    // and lines of the variant.
    QList<int> variantCandidates(std::optional<qint64> variantId, qint64 productId) const;

    double itemsTotalTtc() const { return _itemsTtc.isEmpty() ? 0.0 : _itemsTtc.last(); }
    double linesTotalHt() const { return _linesHt.isEmpty() ? 0.0 : _linesHt.last(); }
    double totalDiscount() const { return _discount.isEmpty() ? 0.0 : _discount.last(); }
    double totalQuantity() const { return _quantity.isEmpty() ? 0.0 : _quantity.last(); }

private:
    struct Terms {
        double ttc = 0;
        double ht = 0;
        double discount = 0;
        double quantity = 0;
    };
    static Terms termsOf(const CartItem& line);
    void add(int position, const CartItem& line);
    // Running sums from `position` to the end, from the stored terms.
    void resum(int position);

    QString _tabId;
    QList<CartItem> _lines;
    bool _valid = false;
    QList<Terms> _terms;
    QList<double> _itemsTtc;
    QList<double> _linesHt;
    QList<double> _discount;
    QList<double> _quantity;
    QHash<qint64, QList<int>> _byProduct;
    QHash<qint64, QList<int>> _byVariant;
    // Component product id -> (position, occurrences in that line's note), in line order.
    QHash<qint64, QList<std::pair<int, int>>> _components;
    // Line quantities by position (the combo components count them).
    QList<double> _lineQuantity;
    QList<qint64> _lineProduct;
};
