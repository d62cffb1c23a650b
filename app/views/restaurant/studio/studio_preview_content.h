#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/product.h"
#include "models/restaurant_visual_identity.h"

class VisualIdentityStudioState;
enum class StudioPreviewMode;
enum class StudioText;

// One dish of the catalogue mock-up.
struct StudioPreviewDish {
    QString name;
    QString category;
    double price = 0;
    QString badge;                   // empty: no badge
    QColor badgeColor = Qt::transparent;
    std::optional<QString> imagePath; // none for the built-in samples

    bool operator==(const StudioPreviewDish&) const = default;
};

// What the preview draws, taken from the studio state at each drawing: the draft, the live
// texts with their fallbacks and the catalogue lists.
namespace StudioPreviewContent {

// The live text of a field, trimmed, or its fallback; upper-cased for the titles shown so.
QString liveText(const VisualIdentityStudioState& state, StudioText field);
// "Ratio 16:9 TV", "Borne 16:9 Paysage" or "Borne 9:16 Totem".
QString frameLabel(StudioPreviewMode mode, bool landscape);

// The four samples a preset shows when the catalogue has too few products.
QList<StudioPreviewDish> sampleDishesForPreset(const QString& presetId);
QStringList defaultCategoriesForPreset(const QString& presetId);
// Always four dishes: the first products (at most four), completed by the samples.
QList<StudioPreviewDish> resolveDishes(const RestaurantVisualIdentity& identity, const QList<Product>& products);
// The venue's first five category names, or the preset's when it has fewer than four.
QStringList categories(const RestaurantVisualIdentity& identity, const QStringList& names);
// "2 articles • " and the sum of the first two dishes.
QString cartFigure(const QList<StudioPreviewDish>& dishes);

} // namespace StudioPreviewContent
