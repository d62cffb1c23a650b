#pragma once

#include <QString>

// Money amounts written out in French words with their currency units, as the closing
// sentence of an invoice or a purchase order needs them ("Mille deux cent trente-quatre
// Dirhams et cinquante-six centimes"). Pure static operations: no state, no failure.
// The words are French whatever the interface language.
class FrenchAmountInWords {
public:
    FrenchAmountInWords() = delete;

    // The currency words of one currency setting.
    struct CurrencyWords {
        QString unitPlural;
        QString unitSingular;
        bool elision = false; // "d'" instead of "de" before the unit
        QString subUnitPlural;
        QString subUnitSingular;
    };

    // `currency` is the raw currency setting; `amount` may be negative, NaN or infinite.
    static QString convert(const QString& currency, double amount);

    static QString _convertInteger(qint64 n);
    // `pluralEnd` is false only for the thousands group, before the invariable "mille".
    static QString _under1000(int n, bool pluralEnd);
    static QString _under100(int n, bool pluralEnd);
    static QString _capitalize(const QString& text);
    static CurrencyWords _resolveCurrency(const QString& currency);
};
