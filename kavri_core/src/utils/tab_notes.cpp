/*
 * Packs a tab's delivery details, service charge waiver and linked order ids into its notes text,
 * and unpacks them again. The stored form is the notes, a newline, the marker and a JSON object;
 * plain notes are stored without a block. Since encode escapes the marker inside the notes, the
 * first newline plus marker that decode finds starts the block.
 */
#include "utils/tab_notes.h"

#include <QVariant>
#include <QVariantMap>

#include "utils/json_text.h"

namespace {

const QString kDeliveryMarker = QStringLiteral("__KAVRI_DELIVERY__:");
// The marker as it is kept inside free text. Notes are typed by people and relayed by peers:
// were the marker kept as typed, a note could forge a delivery block (a waived service
// charge, a fee) or hide the real one behind it.
const QString kEscapedMarker = QStringLiteral("__KAVRI_DELIVERY__\\:");

QString escapedNotes(const QString& text)
{
    return QString(text).replace(kDeliveryMarker, kEscapedMarker);
}

QString unescapedNotes(const QString& text)
{
    return QString(text).replace(kEscapedMarker, kDeliveryMarker);
}

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

QVariant textOrNull(const std::optional<QString>& text)
{
    // An absent text becomes a null member, which memberText reads back as absent.
    return text ? QVariant(*text) : QVariant();
}

// Members of the delivery block: absent and null read alike.
std::optional<QString> memberText(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

bool hasDeliveryDetails(const DecodedTabNotes& parts)
{
    // A fee counts only above zero, so a zero fee alone does not call for a block.
    return !isBlank(parts.phone) || !isBlank(parts.address) || !isBlank(parts.driver) || parts.fee > 0
        || !isBlank(parts.source);
}

} // namespace

namespace TabNotes {

std::optional<QString> encode(const DecodedTabNotes& parts)
{
    const bool needsBlock = hasDeliveryDetails(parts) || parts.serviceChargeWaived || !isBlank(parts.linkedRepairOrderId) || !isBlank(parts.linkedCakeOrderId);
    // Without a block the notes keep their outer spaces, and absent notes stay absent; with one
    // they are trimmed.
    if (!needsBlock)
        return parts.notes ? std::optional<QString>(escapedNotes(*parts.notes)) : std::nullopt;
    // These five members stand in every block; those appended below are there only when they are
    // set.
    JsonText::OrderedObject block {
        { QStringLiteral("phone"), textOrNull(parts.phone) },
        { QStringLiteral("address"), textOrNull(parts.address) },
        { QStringLiteral("fee"), parts.fee },
        { QStringLiteral("driver"), textOrNull(parts.driver) },
        { QStringLiteral("source"), textOrNull(parts.source) },
    };
    if (parts.serviceChargeWaived)
        block.append({ QStringLiteral("service_charge_waived"), true });
    if (!isBlank(parts.linkedRepairOrderId))
        block.append({ QStringLiteral("linked_repair_order_id"), parts.linkedRepairOrderId->trimmed() });
    if (!isBlank(parts.linkedCakeOrderId))
        block.append({ QStringLiteral("linked_cake_order_id"), parts.linkedCakeOrderId->trimmed() });
    // The newline is written even when the notes are empty, because decode searches for it
    // together with the marker.
    return escapedNotes(parts.notes.value_or(QString()).trimmed()) + u'\n' + kDeliveryMarker
        + JsonText::writeString(QVariant::fromValue(block));
}

DecodedTabNotes decode(const std::optional<QString>& storedNotes)
{
    DecodedTabNotes decoded;
    const qsizetype cut = storedNotes ? storedNotes->indexOf(u'\n' + kDeliveryMarker) : -1;
    // Covers both absent notes and notes without a block.
    if (cut < 0) {
        decoded.notes = storedNotes ? std::optional<QString>(unescapedNotes(*storedNotes)) : std::nullopt;
        return decoded;
    }
    const QString before = unescapedNotes(storedNotes->left(cut).trimmed());
    // Blank notes before a block come back as absent, not as empty text.
    if (!before.isEmpty())
        decoded.notes = before;
    // The extra 1 skips the newline at cut, which is not part of the marker.
    const QString json = storedNotes->mid(cut + 1 + kDeliveryMarker.size()).trimmed();
    bool ok = false;
    const QVariant parsed = JsonText::parse(json.toUtf8(), &ok);
    // When the block cannot be parsed, the notes before it are still returned and the other
    // members keep their defaults.
    if (!ok || parsed.typeId() != QMetaType::QVariantMap)
        return decoded;
    const QVariantMap block = parsed.toMap();
    const QVariant fee = block.value(QStringLiteral("fee"));
    double feeValue = 0;
    if (fee.isValid() && !fee.isNull()) {
        const int type = fee.typeId();
        // The fee is checked before any member is filled in, so a fee of another type, such as
        // text, discards the whole block rather than half of it. A missing or null fee counts as
        // 0.
        if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int && type != QMetaType::ULongLong)
            return decoded;
        feeValue = fee.toDouble();
    }
    decoded.phone = memberText(block, QStringLiteral("phone"));
    decoded.address = memberText(block, QStringLiteral("address"));
    decoded.fee = feeValue;
    decoded.driver = memberText(block, QStringLiteral("driver"));
    decoded.source = memberText(block, QStringLiteral("source"));
    const QVariant waived = block.value(QStringLiteral("service_charge_waived"));
    // Only a boolean true waives the charge; a number or a text in its place does not.
    decoded.serviceChargeWaived = waived.typeId() == QMetaType::Bool && waived.toBool();
    // Blank ids read as absent and others are trimmed, the same rule encode applies when it writes
    // them.
    const auto link = [&](const char* key) -> std::optional<QString> {
        const auto text = memberText(block, QLatin1String(key));
        if (!text || text->trimmed().isEmpty())
            return std::nullopt;
        return text->trimmed();
    };
    decoded.linkedRepairOrderId = link("linked_repair_order_id");
    decoded.linkedCakeOrderId = link("linked_cake_order_id");
    return decoded;
}

} // namespace TabNotes
