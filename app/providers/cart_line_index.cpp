/*
 * Keeps the figures and look-up tables of one tab's lines so that reading a total needs no scan.
 * rebuild() fills everything by calling add() once per line, while appended() and changed() update
 * what one line affects and fall back on rebuild() when the sizes do not fit. Per-line terms feed
 * the running sums through resum(), and the position tables feed the two merge walks at the end.
 */
#include "cart_line_index.h"

#include "providers/combo_selection_result.h"

// Compares buffer addresses, not contents, so the cost does not grow with the ticket. Equal lines
// in another buffer count as not described, which costs a rebuild but never a wrong figure.
bool CartLineIndex::describes(const QString& tabId, const QList<CartItem>& lines) const
{
    return _valid && _tabId == tabId && _lines.size() == lines.size() && _lines.constData() == lines.constData();
}

void CartLineIndex::rebuild(const QString& tabId, const QList<CartItem>& lines)
{
    _tabId = tabId;
    _terms.clear();
    _itemsTtc.clear();
    _linesHt.clear();
    _discount.clear();
    _quantity.clear();
    _byProduct.clear();
    _byVariant.clear();
    _components.clear();
    _lineQuantity.clear();
    _lineProduct.clear();
    for (int i = 0; i < lines.size(); ++i)
        add(i, lines.at(i));
    _lines = lines;
    _valid = true;
}

void CartLineIndex::release()
{
    // Only the shared copy goes; the terms, sums and tables stay, because appended() and changed()
    // build on them.
    _lines = QList<CartItem>();
    _valid = false;
}

void CartLineIndex::appended(const QList<CartItem>& lines)
{
    // The terms still count the lines before the append: 3 terms call for exactly 4 lines. With
    // any other count a line would be missing from the tables.
    if (_terms.size() + 1 != lines.size()) {
        rebuild(_tabId, lines);
        return;
    }
    add(int(lines.size()) - 1, lines.last());
    _lines = lines;
    _valid = true;
}

void CartLineIndex::changed(int index, const QList<CartItem>& lines)
{
    if (_terms.size() != lines.size() || index < 0 || index >= lines.size()) {
        rebuild(_tabId, lines);
        return;
    }
    const CartItem& line = lines.at(index);
    _terms[index] = termsOf(line);
    _lineQuantity[index] = line.quantity;
    // Sums before the index do not depend on this line: a change at position 2 of 5 lines
    // recomputes positions 2, 3 and 4.
    resum(index);
    _lines = lines;
    _valid = true;
}

CartLineIndex::Terms CartLineIndex::termsOf(const CartItem& line)
{
    // The very expressions of the scans these sums stand for (OrderTab and CartProvider totals).
    Terms terms;
    terms.ttc = line.unitPriceDiscountedTtc() * line.quantity;
    terms.ht = line.totalHt();
    terms.discount = line.totalDiscount();
    terms.quantity = line.quantity;
    return terms;
}

void CartLineIndex::add(int position, const CartItem& line)
{
    _terms.append(termsOf(line));
    // Placeholders: resum() writes by index, so the slots must exist before it runs.
    _itemsTtc.append(0);
    _linesHt.append(0);
    _discount.append(0);
    _quantity.append(0);
    resum(position);
    _lineQuantity.append(line.quantity);
    _lineProduct.append(line.product.id);
    _byProduct[line.product.id].append(position);
    if (line.variantId)
        _byVariant[*line.variantId].append(position);
    // Component ids 7, 9, 7 in the note at position 3 give 7 the entry (3, 2) and 9 the entry (3,
    // 1). Checking the last entry is enough, since positions are added in rising order.
    const QList<qint64> components = ComboSelectionResult::extractComponentIds(line.note);
    for (int i = 0; i < components.size(); ++i) {
        QList<std::pair<int, int>>& entries = _components[components.at(i)];
        if (!entries.isEmpty() && entries.last().first == position)
            ++entries.last().second;
        else
            entries.append({ position, 1 });
    }
}

void CartLineIndex::resum(int position)
{
    double ttc = position > 0 ? _itemsTtc.at(position - 1) : 0.0;
    double ht = position > 0 ? _linesHt.at(position - 1) : 0.0;
    double discount = position > 0 ? _discount.at(position - 1) : 0.0;
    double quantity = position > 0 ? _quantity.at(position - 1) : 0.0;
    for (int i = position; i < _terms.size(); ++i) {
        const Terms& terms = _terms.at(i);
        ttc += terms.ttc;
        ht += terms.ht;
        discount += terms.discount;
        quantity += terms.quantity;
        _itemsTtc[i] = ttc;
        _linesHt[i] = ht;
        _discount[i] = discount;
        _quantity[i] = quantity;
    }
}

double CartLineIndex::productQuantity(qint64 productId, std::optional<int> excludeIndex) const
{
    // The scan adds, line after line, the line's quantity for its own product and once more per
    // occurrence among its combo components; the same additions in the same order.
    const QList<int> own = _byProduct.value(productId);
    const QList<std::pair<int, int>> components = _components.value(productId);
    double total = 0;
    qsizetype a = 0;
    qsizetype b = 0;
    while (a < own.size() || b < components.size()) {
        const int position = b >= components.size() || (a < own.size() && own.at(a) <= components.at(b).first)
            ? own.at(a)
            : components.at(b).first;
        int times = 0;
        if (a < own.size() && own.at(a) == position) {
            ++times;
            ++a;
        }
        if (b < components.size() && components.at(b).first == position) {
            times += components.at(b).second;
            ++b;
        }
        // Skipped only after both cursors have moved past the position; skipping earlier would
        // loop forever.
        if (excludeIndex && *excludeIndex == position)
            continue;
        const double quantity = _lineQuantity.at(position);
        for (int i = 0; i < times; ++i)
            total += quantity;
    }
    return total;
}

// Merges two rising position lists into one without duplicates: 0, 3 and 1, 3 give 0, 1, 3.
// Without a variant id, only the product's lines remain.
QList<int> CartLineIndex::variantCandidates(std::optional<qint64> variantId, qint64 productId) const
{
    const QList<int> own = _byProduct.value(productId);
    const QList<int> variant = variantId ? _byVariant.value(*variantId) : QList<int>();
    QList<int> merged;
    merged.reserve(own.size() + variant.size());
    qsizetype a = 0;
    qsizetype b = 0;
    while (a < own.size() || b < variant.size()) {
        int next;
        if (b >= variant.size() || (a < own.size() && own.at(a) < variant.at(b)))
            next = own.at(a++);
        else if (a >= own.size() || variant.at(b) < own.at(a))
            next = variant.at(b++);
        else {
            next = own.at(a++);
            ++b;
        }
        merged.append(next);
    }
    return merged;
}
