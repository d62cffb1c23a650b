#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// A time-window price rule (happy hour): on chosen weekdays between a start and an end time,
// the price of every product, of one category or of one product is lowered.
class PricingRule {
public:
    QString id;
    QString name;
    QString discountType = QStringLiteral("percent"); // "percent", "fixed_amount", "fixed_price"
    double discountValue = 0;
    QString targetScope = QStringLiteral("category"); // "all", "product", "category"
    std::optional<QString> targetCategory;
    std::optional<qint64> targetProductId;
    QList<int> weekdays{1, 2, 3, 4, 5, 6, 7}; // ISO weekdays; empty means every day
    QString startTime = QStringLiteral("17:00");
    QString endTime = QStringLiteral("20:00");
    bool isActive = true;
    qint64 priority = 0;

    QVariantMap toMap() const;
    // Throws RecordFormatError when discount_value or priority holds something other than a number.
    static PricingRule fromMap(const QVariantMap& map);

    // Never above the given price nor below 0; not rounded (the caller brings it to cents).
    double applyToPrice(double price) const;
    bool matchesProduct(const QString& categoryName, qint64 productId) const;
    // An end before the start makes the window run over midnight; the weekday tested is always
    // that of the moment itself.
    bool isActiveAt(const QDateTime& moment) const;

private:
    static int _parseMinutes(const QString& text);
};

// One choice of a combo menu among the products of a category or among listed products.
struct ComboSlot {
    QString name = QStringLiteral("Choix");
    std::optional<QString> allowedCategory;
    QList<qint64> allowedProductIds;
    qint64 quantity = 1;
    bool isRequired = true;

    QVariantMap toMap() const;
    // Throws RecordFormatError when quantity is not a number or allowed_product_ids not a list.
    static ComboSlot fromMap(const QVariantMap& map);
};

// A fixed-price set menu sold as one line.
struct ComboMenu {
    QString id;
    QString name;
    QString category = QStringLiteral("Menus & Formules");
    double priceTtc = 0;
    double vatRate = 10;
    std::optional<QString> imagePath;
    std::optional<QString> colorHex;
    std::vector<ComboSlot> comboSlots; // "slots" is a Qt keyword; stored as slots_json
    bool isActive = true;
    std::optional<QString> description;

    ComboMenu copyWith(bool active) const;

    QVariantMap toMap() const;
    // A broken slots_json text leaves the menu without slots; a bad slot in a `slots` list,
    // or a non-number in price_ttc or vat_rate, throws RecordFormatError.
    static ComboMenu fromMap(const QVariantMap& map);
};
