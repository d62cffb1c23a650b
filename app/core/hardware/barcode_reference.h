#pragma once

#include <QString>

// What a printed reference's barcode carries: its ASCII letters and digits only ("K-000001" scans
// as "K000001"). Whatever must be found again by a scan of that barcode is kept under this form.
inline QString barcodeReferenceOf(const QString& reference)
{
    QString result;
    for (const QChar ch : reference) {
        const char16_t code = ch.unicode();
        if ((code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') || (code >= u'0' && code <= u'9'))
            result += ch;
    }
    return result;
}
