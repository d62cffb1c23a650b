#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include "models/product.h"
#include "models/product_lot.h"

class QWidget;

// What the lots tab decides apart from its widgets: the filters and their windows, the status
// of a lot by the days left, the counters and the search.
namespace LotsExpiryRules {

struct Filter {
    QString key;
    QString label;
    int withinDays;
};
// "all", "expired", "7d", "30d", in the order of the chips.
const QList<Filter>& filters();
// The window in days of `key`; an unknown key reads as every lot.
int withinDaysForFilter(const QString& key);

enum class Tone { red, orange, yellow, green };
struct Status {
    Tone tone;
    QString badge;
    QString icon;
};
Status statusOf(int daysUntilExpiry);
// The colour of a tone under `context`'s theme; the yellow ink is bright on dark, amber on light.
QColor toneColour(Tone tone, const QWidget* context);
QColor yellowWarningInk(const QWidget* context);

// How many of `lots` the chip of `key` counts.
int countFor(const QString& key, const QList<ProductLot>& lots);

// The lots that match the trimmed, lower-cased query: by lot number, or by the label or ref of
// their product when it is loaded. A blank query keeps them all.
QList<ProductLot> matching(const QList<ProductLot>& lots, const QHash<qint64, Product>& products, const QString& query);

// The product's label, or "Article #" + its id when it is not loaded.
QString productTitle(const ProductLot& lot, const QHash<qint64, Product>& products);

} // namespace LotsExpiryRules
