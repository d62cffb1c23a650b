/*
 * Turns cart lines and small pieces of text into what a ticket shows. Merging makes one pass over
 * the lines: a text key built from a line's fields decides whether it opens a new output line or
 * adds its quantity to an earlier one. The other functions stand alone and label a channel code,
 * test the shape of an address or escape text for HTML.
 */
#include "core/services/receipt_line_helpers.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "models/cart_item.h"
#include "models/service_channel.h"
#include "utils/number_text.h"
#include "utils/rounding.h"

QList<CartItem> ReceiptLineHelpers::prepareReceiptItems(const QList<CartItem>& items, bool merge)
{
    if (!merge || items.size() < 2)
        return items;

    QList<CartItem> result;
    // Maps a merge key to the index of its line in result; the indexes stay right because result
    // only grows at its end.
    QHash<QString, qsizetype> positions;
    for (const CartItem& item : items) {
        if (!item.serialNumber().value_or(QString()).trimmed().isEmpty()) {
            result.append(item);
            continue;
        }
        const QString key = _mergeKey(item);
        const auto known = positions.constFind(key);
        if (known == positions.constEnd()) {
            positions.insert(key, result.size());
            result.append(item);
        } else {
            // Quantities 2 and 3 under one key leave a single line of 5.
            CartItem& first = result[*known];
            first = first.copyWith({.quantity = first.quantity + item.quantity});
        }
    }
    return result;
}

QString ReceiptLineHelpers::_mergeKey(const CartItem& item)
{
    // Modifiers enter the key in list order, so the same two chosen in another order give a
    // different key.
    QStringList modifiers;
    for (const ProductModifier& modifier : item.selectedModifiers)
        modifiers << modifier.id + QLatin1Char(':') + NumberText::real(modifier.price_delta);
    // The reference and the label with the id: deposits and special orders share one placeholder
    // article id whatever they name, and two of them must not print under one name.
    return QStringList{
        QString::number(item.product.id),
        item.product.ref,
        item.product.label,
        Rounding::fixedText(item.unitPriceTtc, 4),
        enumName(item.discountType),
        Rounding::fixedText(item.discountPercent, 4),
        Rounding::fixedText(item.discountAmount, 4),
        item.note.value_or(QString()).trimmed(),
        enumName(item.course),
        item.isComp ? QStringLiteral("true") : QStringLiteral("false"),
        Rounding::fixedText(item.effectiveVatRate(), 2),
        modifiers.join(QLatin1Char(',')),
    }.join(QLatin1Char('|'));
}

QString ReceiptLineHelpers::formatServiceChannelLabel(const QString& code)
{
    if (const std::optional<HospitalityServiceChannel> channel = ServiceChannels::parse(code))
        return ServiceChannels::label(*channel);
    // Only codes that ServiceChannels::parse does not know get here; " Kiosk " still gives
    // "Borne".
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("kiosk") || c == QLatin1String("borne"))
        return QStringLiteral("Borne");
    if (c == QLatin1String("counter") || c == QLatin1String("comptoir"))
        return QStringLiteral("Comptoir");
    return QString();
}

bool ReceiptLineHelpers::isValidEmail(const QString& address)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[^@\\s]+@[^@\\s]+\\.[^@\\s]+\\z"));
    return pattern.match(address.trimmed()).hasMatch();
}

QString ReceiptLineHelpers::_escapeHtml(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the source text, so the ampersands of the entities added here are not escaped
    // again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': escaped += QStringLiteral("&amp;"); break;
        case u'<': escaped += QStringLiteral("&lt;"); break;
        case u'>': escaped += QStringLiteral("&gt;"); break;
        case u'"': escaped += QStringLiteral("&quot;"); break;
        case u'\'': escaped += QStringLiteral("&#39;"); break;
        case u'/': escaped += QStringLiteral("&#47;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}
