#pragma once

#include <QString>

// The key an amount or quantity entry takes from a typed text: a digit of any script as its
// ASCII digit (an Arabic keyboard layout types "١٢٠٠", which the amount readers would take as
// nothing, so 0), the French decimal comma, the Arabic decimal separator "٫" and the Arabic comma
// "،" as the point (dropped, "١٢٫٥٠" would read 1250); empty for any other text.
inline QString typedAmountKey(const QString& typed)
{
    if (typed.size() != 1)
        return QString();
    const QChar c = typed.at(0);
    if (c == u'.' || c == u',' || c == u'\u066B' || c == u'\u060C')
        return QStringLiteral(".");
    const int value = c.digitValue();
    if (c.isDigit() && value >= 0 && value <= 9)
        return QString(QChar(char16_t(u'0' + value)));
    return QString();
}
