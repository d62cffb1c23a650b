#pragma once

#include <QList>
#include <QString>

class CartItem;

// The small pure helpers that every rendering of a ticket shares besides the VAT breakdown:
// merging identical lines for display, the service-channel label, the e-mail address check
// and HTML escaping. Stateless; a list handed in is never modified.
class ReceiptLineHelpers {
public:
    ReceiptLineHelpers() = delete;

    // With `merge` on, lines that agree on product, price, discount, note, course, comp flag,
    // rate and modifiers become one line (at the place of the first) with the summed quantity;
    // a line with a serial number is never merged. With `merge` off, or fewer than two lines,
    // the list comes back unchanged.
    static QList<CartItem> prepareReceiptItems(const QList<CartItem>& items, bool merge);

    // The key under which prepareReceiptItems merges a line.
    static QString _mergeKey(const CartItem& item);

    // "Sur Place", "À Emporter", "Livraison", "Borne", "Comptoir", or empty for anything else.
    static QString formatServiceChannelLabel(const QString& code);

    static bool isValidEmail(const QString& address);

    static QString _escapeHtml(const QString& text);
};
