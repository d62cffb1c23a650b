#include "core/utils/french_amount_in_words.h"

#include <cmath>

#include <QStringList>

namespace {

const char* const kUnits[20] = {
    "zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf",
    "dix", "onze", "douze", "treize", "quatorze", "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf",
};

const char* const kTens[7] = {"", "dix", "vingt", "trente", "quarante", "cinquante", "soixante"};

QString unitWord(int n)
{
    return QString::fromUtf8(kUnits[n]);
}

QString tensWord(int n)
{
    return QString::fromUtf8(kTens[n]);
}

// Beyond this many cents a double no longer holds whole cents and llround leaves its range;
// no till ever sees such an amount, so it is simply held at the limit.
constexpr double kMaxCents = 9.0e18;

} // namespace

QString FrenchAmountInWords::convert(const QString& currency, double amount)
{
    const CurrencyWords words = _resolveCurrency(currency);
    if (!std::isfinite(amount))
        return _capitalize(QStringLiteral("zéro ") + words.unitSingular);

    double scaled = std::fabs(amount) * 100.0;
    if (scaled > kMaxCents)
        scaled = kMaxCents;
    const qint64 cents = std::llround(scaled); // halves away from zero, so 1.005 gives 100
    const qint64 whole = cents / 100;
    const int centPart = static_cast<int>(cents % 100);

    QString text = _convertInteger(whole);
    const QString& unit = whole > 1 ? words.unitPlural : words.unitSingular;
    if (whole >= 1000000 && whole % 1000000 == 0)
        text += (words.elision ? QStringLiteral(" d'") : QStringLiteral(" de ")) + unit;
    else
        text += QLatin1Char(' ') + unit;

    if (amount < -0.0001)
        text.prepend(QStringLiteral("moins "));

    if (centPart > 0) {
        text += QStringLiteral(" et ") + _convertInteger(centPart) + QLatin1Char(' ')
            + (centPart == 1 ? words.subUnitSingular : words.subUnitPlural);
    }
    return _capitalize(text);
}

QString FrenchAmountInWords::_convertInteger(qint64 n)
{
    if (n == 0)
        return unitWord(0);
    if (n < 0)
        return QStringLiteral("moins ") + _convertInteger(-n);

    const qint64 milliards = n / 1000000000;
    const int millions = static_cast<int>((n % 1000000000) / 1000000);
    const int thousands = static_cast<int>((n % 1000000) / 1000);
    const int rest = static_cast<int>(n % 1000);

    QStringList groups;
    if (milliards > 0)
        groups << (milliards == 1 ? QStringLiteral("un milliard") : _convertInteger(milliards) + QStringLiteral(" milliards"));
    if (millions > 0)
        groups << (millions == 1 ? QStringLiteral("un million") : _under1000(millions, true) + QStringLiteral(" millions"));
    if (thousands > 0)
        groups << (thousands == 1 ? QStringLiteral("mille") : _under1000(thousands, false) + QStringLiteral(" mille"));
    if (rest > 0)
        groups << _under1000(rest, true);
    return groups.join(QLatin1Char(' '));
}

QString FrenchAmountInWords::_under1000(int n, bool pluralEnd)
{
    if (n < 100)
        return _under100(n, pluralEnd);
    const int hundreds = n / 100;
    const int remainder = n % 100;
    if (hundreds == 1)
        return remainder == 0 ? QStringLiteral("cent") : QStringLiteral("cent ") + _under100(remainder, pluralEnd);
    if (remainder == 0)
        return unitWord(hundreds) + (pluralEnd ? QStringLiteral(" cents") : QStringLiteral(" cent"));
    return unitWord(hundreds) + QStringLiteral(" cent ") + _under100(remainder, pluralEnd);
}

QString FrenchAmountInWords::_under100(int n, bool pluralEnd)
{
    if (n < 20)
        return unitWord(n);
    if (n < 70) {
        const int digit = n % 10;
        QString text = tensWord(n / 10);
        if (digit == 1)
            text += QStringLiteral(" et un");
        else if (digit > 1)
            text += QLatin1Char('-') + unitWord(digit);
        return text;
    }
    if (n < 80)
        return n == 71 ? QStringLiteral("soixante et onze") : QStringLiteral("soixante-") + unitWord(n - 60);
    if (n == 80)
        return pluralEnd ? QStringLiteral("quatre-vingts") : QStringLiteral("quatre-vingt");
    return QStringLiteral("quatre-vingt-") + unitWord(n - 80);
}

QString FrenchAmountInWords::_capitalize(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

FrenchAmountInWords::CurrencyWords FrenchAmountInWords::_resolveCurrency(const QString& currency)
{
    const QString trimmed = currency.trimmed();
    const QString code = trimmed.toUpper();
    const QString centimes = QStringLiteral("centimes");
    const QString centime = QStringLiteral("centime");
    if (code.isEmpty() || code == QLatin1String("DH") || code == QLatin1String("DHS") || code == QLatin1String("MAD"))
        return {QStringLiteral("Dirhams"), QStringLiteral("Dirham"), false, centimes, centime};
    if (code == QLatin1String("EUR") || code == QStringLiteral("€"))
        return {QStringLiteral("Euros"), QStringLiteral("Euro"), true, centimes, centime};
    if (code == QLatin1String("USD") || code == QLatin1String("$"))
        return {QStringLiteral("Dollars"), QStringLiteral("Dollar"), false, QStringLiteral("cents"), QStringLiteral("cent")};
    if (code == QLatin1String("GBP") || code == QStringLiteral("£"))
        return {QStringLiteral("Livres"), QStringLiteral("Livre"), false, QStringLiteral("pence"), QStringLiteral("penny")};

    static const QString vowels = QStringLiteral("aeiouyéèêàâ");
    const bool elision = vowels.contains(trimmed.left(1).toLower());
    return {trimmed, trimmed, elision, centimes, centime};
}
