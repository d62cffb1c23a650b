#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "models/course_type.h"
#include "models/product.h"
#include "models/restaurant/product_modifier.h"
#include "models/stored_line_list.h"
#include "utils/json_text.h"

enum class DiscountType { percentage, amount };

QString enumName(DiscountType type);
// "amount" gives `amount`; anything else `percentage`.
DiscountType discountTypeFromString(const QString& text);

// One line of a ticket. Unlike the catalogue records it is changed in place by the cart while
// the ticket is open. Its getters are the one definition of a line's price arithmetic.
class CartItem {
public:
    // The named construction arguments besides the product and the quantity.
    struct Init {
        std::optional<double> customUnitPriceTtc{}; // wins over the product price and the modifiers
        double discountPercent = 0;
        double discountAmount = 0;
        DiscountType discountType = DiscountType::percentage;
        std::optional<QString> serialNumber{};
        QStringList serialNumbers{};
        std::optional<qint64> variantId{};
        std::optional<QString> variantLabel{};
        std::optional<qint64> lotId{};
        std::optional<QString> lotNumber{};
        std::optional<QString> note{};
        QList<ProductModifier> selectedModifiers{};
        CourseType course = CourseType::main;
        double sentToKitchenQty = 0;
        bool isHeld = false;
        std::optional<qint64> seatNumber{};
        std::optional<double> vatRateOverride{};
        bool isComp = false;
        std::optional<QString> compReason{};
        std::optional<QString> lineId{};
    };

    // Replacements for copyWith; what is not given keeps its value.
    struct Changes {
        std::optional<Product> product{};
        std::optional<double> quantity{};
        std::optional<double> discountPercent{};
        std::optional<double> discountAmount{};
        std::optional<DiscountType> discountType{};
        std::optional<QString> serialNumber{};
        std::optional<QStringList> serialNumbers{};
        std::optional<double> sentToKitchenQty{};
        std::optional<bool> isHeld{};
        std::optional<double> vatRateOverride{};
        std::optional<QString> lineId{};
    };

    CartItem(const Product& product, double quantity);
    CartItem(const Product& product, double quantity, const Init& init);

    Product product;
    double quantity = 0;
    double unitPriceTtc = 0;
    double discountPercent = 0;
    double discountAmount = 0; // per unit
    DiscountType discountType = DiscountType::percentage;
    QStringList serialNumbers;
    std::optional<qint64> variantId;
    std::optional<QString> variantLabel;
    std::optional<qint64> lotId;
    std::optional<QString> lotNumber;
    std::optional<QString> note;
    QList<ProductModifier> selectedModifiers;
    CourseType course = CourseType::main;
    double sentToKitchenQty = 0;
    bool isHeld = false;
    std::optional<qint64> seatNumber;
    std::optional<double> vatRateOverride;
    bool isComp = false;
    std::optional<QString> compReason;
    std::optional<QString> lineId;
    // Its amount discount is its share of the ticket's amount discount, kept whole through
    // changes of its quantity. Not stored: a line read back follows its units again.
    bool holdsTicketDiscountShare = false;

    // Reads a line map of the line-list format; the caller found the product by product_id.
    // Throws RecordFormatError when quantity or unit_price_ttc is missing, a numeric key holds
    // text, or a quantity, price, discount or rate is not finite or beyond what a ticket holds.
    static CartItem fromMap(const QVariantMap& map, const Product& product);
    // The same line, with the same refusals, as fromMap of that line's map; `line` must be
    // direct (StoredLineList::isDirect).
    static CartItem fromStoredLine(const StoredLineList& lines, qsizetype line, const Product& product);
    // A stored line that fromMap refused, kept so that nothing of the ticket is lost: its
    // readable quantity (else 1) and price (else 0), with a note that tells the cashier.
    static CartItem unreadable(const QVariantMap& map, const Product& placeholder);
    static QString unreadableNote();
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
    // The line map with its keys in the order of the line-list format.
    JsonText::OrderedObject toOrderedMap() const;
    CartItem copyWith(const Changes& changes) const;

    // The JSON text stored in items_json of sales, parked tickets and open tabs.
    static QString encodeLineList(const QList<CartItem>& lines);
    // One line's element of that text, in UTF-8.
    QByteArray encodedLine() const;
    // True when the two lines write the same stored text: every value toOrderedMap reads is
    // equal. Kept next to toOrderedMap; a value added there must be compared here.
    bool sameStoredForm(const CartItem& other) const;

    // What the chosen options add to the article's price, per unit.
    double modifiersPriceDelta() const;
    // A new unit price: a percentage discount follows it, an amount never exceeds it.
    void setUnitPriceKeepingDiscount(double price);
    // Sets the quantity. A line holding a share of the ticket's amount discount keeps it whole:
    // its units divide it between them rather than each taking it again.
    void setQuantityKeepingDiscountShare(double newQuantity);

    double effectiveVatRate() const { return vatRateOverride.value_or(product.vatRate); }
    double unitPriceDiscountedTtc() const;
    double totalTtc() const;
    // What the line's discount (or its being offered) takes off its catalogue value.
    double totalDiscount() const;
    double totalHt() const;
    double totalVat() const;

    // The first entry of the list, else the single serial.
    std::optional<QString> serialNumber() const;
    void setSerialNumber(const QString& value);
    QStringList effectiveSerialNumbers() const;
    bool requiresImei() const { return product.isPhone(); }
    bool hasCompleteImeis() const;
    bool hasImei() const { return !effectiveSerialNumbers().isEmpty(); }

    // Equal for equivalent restaurant orders (same dish, course, options, note, hold, seat, offer).
    QString hospitalitySignature() const;
    bool isFullySentToKitchen() const;

    void setDiscount(DiscountType type, double value);
    void clearDiscount();

private:
    std::optional<QString> _serialNumber;
};
