#pragma once

#include <QTime>

#include "models/hospitality_promotions.h"

// A happy hour on every article, in force for two hours either side of now (the window may run
// over midnight, which the rule reads), at `percent` off.
inline PricingRule happyHourRunningNow(const QString& id, double percent)
{
    PricingRule rule;
    rule.id = id;
    rule.name = QStringLiteral("Happy hour");
    rule.discountValue = percent;
    rule.targetScope = QStringLiteral("all");
    const QTime now = QTime::currentTime();
    rule.startTime = now.addSecs(-2 * 3600).toString(QStringLiteral("HH:mm"));
    rule.endTime = now.addSecs(2 * 3600).toString(QStringLiteral("HH:mm"));
    return rule;
}
