#pragma once

#include <initializer_list>

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// How the report views read the figures map: defensively. A value counts when it is a number
// (integer or real); a missing key falls back to the next one, then to the default; a missing
// list or map reads as empty, so that the map held before the first load shows zeros.
namespace AnalyticsFigures {

// The first of `keys` in `map` that holds a number, else `fallback`.
double number(const QVariantMap& map, std::initializer_list<const char*> keys, double fallback = 0);
// A whole number (a real is cut toward zero), else `fallback`.
qint64 whole(const QVariantMap& map, const char* key, qint64 fallback = 0);
// The text under `key` when it is present and not blank, else `fallback`.
QString text(const QVariantMap& map, const char* key, const QString& fallback);
QVariantMap subMap(const QVariantMap& map, const char* key);
// The entries of a list that are maps; a map given in place of the list gives its map values.
QList<QVariantMap> rows(const QVariantMap& map, const char* key);

// "12.5": one decimal and a decimal point, ties away from zero.
QString percent(double value);
// The figure as money in the theme's format.
QString money(double value);
// "-" before the money when the amount is above `threshold`, else the money of 0.
QString deduction(double amount, double threshold = 0.005);

// The figures the reports tab hands to its views.
struct Headline {
    double netTtc = 0;
    double netHt = 0;
    double costHt = 0;
    double profitHt = 0;
    double marginRate = 0;
    qint64 salesCount = 0;
    double averageBasket = 0;
    QVariantMap hourly;
    QVariantMap categories;

    static Headline of(const QVariantMap& stats);
};

} // namespace AnalyticsFigures
