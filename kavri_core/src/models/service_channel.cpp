#include "models/service_channel.h"

std::optional<HospitalityServiceChannel> ServiceChannels::parse(const QString& text)
{
    const QString value = text.trimmed().toLower();
    if (value == u"takeaway" || value == u"emporter")
        return HospitalityServiceChannel::takeaway;
    if (value == u"delivery" || value == u"livraison")
        return HospitalityServiceChannel::delivery;
    if (value == u"dinein" || value == u"dine_in" || value == u"table" || value == u"surplace" || value == u"sur place")
        return HospitalityServiceChannel::dineIn;
    return std::nullopt;
}

HospitalityServiceChannel ServiceChannels::fromString(const QString& text)
{
    return parse(text).value_or(HospitalityServiceChannel::dineIn);
}

QString ServiceChannels::name(HospitalityServiceChannel channel)
{
    switch (channel) {
    case HospitalityServiceChannel::takeaway:
        return QStringLiteral("takeaway");
    case HospitalityServiceChannel::delivery:
        return QStringLiteral("delivery");
    case HospitalityServiceChannel::dineIn:
        break;
    }
    return QStringLiteral("dineIn");
}

QString ServiceChannels::label(HospitalityServiceChannel channel)
{
    switch (channel) {
    case HospitalityServiceChannel::takeaway:
        return QStringLiteral("À Emporter");
    case HospitalityServiceChannel::delivery:
        return QStringLiteral("Livraison");
    case HospitalityServiceChannel::dineIn:
        break;
    }
    return QStringLiteral("Sur Place");
}
