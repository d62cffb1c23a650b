#pragma once

#include <QChar>
#include <QString>

// The first digit of the two sets an Arabic keyboard types (Arabic-Indic and its eastern form).
inline constexpr char16_t kArabicDigitZeros[] = { 0x0660, 0x06F0 };

// A digit typed on an Arabic keyboard as the western digit it stands for; any other character
// as it is.
inline QChar westernDigit(QChar c)
{
    const char16_t code = c.unicode();
    for (const char16_t zero : kArabicDigitZeros)
        if (code >= zero && code <= zero + 9)
            return QChar(char16_t(u'0' + (code - zero)));
    return c;
}

inline QString westernDigits(QString text)
{
    for (QChar& ch : text)
        ch = westernDigit(ch);
    return text;
}
