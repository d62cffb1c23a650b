#pragma once

#include <QString>

#include <optional>

// The three service channels of a hospitality order, stored by member name.
enum class HospitalityServiceChannel { dineIn, takeaway, delivery };

// The one table of the channels' stored names, aliases and labels; the cart, the settings'
// VAT by channel and the receipts all read a channel through it.
namespace ServiceChannels {

// Trimmed and ignoring case: "takeaway"/"emporter", "delivery"/"livraison", and
// "dineIn"/"dine_in"/"table"/"surplace"/"sur place"; none for anything else.
std::optional<HospitalityServiceChannel> parse(const QString& text);
// parse, with dineIn for any other text.
HospitalityServiceChannel fromString(const QString& text);
// "dineIn", "takeaway", "delivery".
QString name(HospitalityServiceChannel channel);
// "Sur Place", "À Emporter", "Livraison".
QString label(HospitalityServiceChannel channel);

} // namespace ServiceChannels
