#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <stdexcept>
#include <vector>

// A push that cannot make an order; its message is French and goes back to the platform.
class DeliveryPayloadError : public std::runtime_error {
public:
    explicit DeliveryPayloadError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

// How a platform writes its plain amounts (a "price" without a unit in its name). A payload
// may say so itself; otherwise the shop's configuration for that platform decides. Nothing is
// guessed from the look of a number: 1500 is fifteen dirhams or fifteen hundred, and getting
// it wrong charges a customer a hundred times too much or too little.
enum class DeliveryAmountUnit { unspecified, units, cents };

struct IncomingAggregatorItem {
    QString sku;
    QString label;
    double quantity = 1;
    double unitPriceTtc = 0;
    // The platform wrote a price for the line (0 included); without one, only the catalogue
    // can price it.
    bool priceGiven = false;
    QStringList modifiers;
    std::optional<QString> note;
};

struct IncomingAggregatorOrder {
    QString externalOrderId;
    QString displayCode;
    QString customerName;
    QString customerPhone;
    QString deliveryAddress;
    QString notes;
    double deliveryFee = 0;
    std::vector<IncomingAggregatorItem> items;
};

// Reads the orders that Glovo and Yassir push, whatever their naming of keys, and checks their
// signatures. No state, no database, no network.
class DeliveryWebhookAdapter {
public:
    DeliveryWebhookAdapter() = delete;

    static IncomingAggregatorOrder parseForProvider(const QString& provider, const QVariantMap& payload,
        DeliveryAmountUnit configuredUnit = DeliveryAmountUnit::unspecified);
    static IncomingAggregatorOrder parseGlovoPayload(const QVariantMap& payload, DeliveryAmountUnit configuredUnit = DeliveryAmountUnit::unspecified);
    // Yassir names its cent amounts (`price_cents`); its other amounts are in dirhams unless
    // the shop configured otherwise.
    static IncomingAggregatorOrder parseYassirPayload(const QVariantMap& payload, DeliveryAmountUnit configuredUnit = DeliveryAmountUnit::units);

    static bool verifySignature(const std::optional<QByteArray>& signatureHeader, const QByteArray& rawBody, const QString& secret);
    static QString computeHmacSha256Hex(const QByteArray& body, const QString& secret);

    static bool _constantTimeEquals(const QByteArray& a, const QByteArray& b);
    static QString _firstNonEmptyString(const QVariantList& values);
    static std::optional<QVariantMap> _asMap(const QVariant& value);
    static double _parseDouble(const QVariant& value);
    static double _round2(double value);
    static QString _extractAddress(const QVariant& value);
};
