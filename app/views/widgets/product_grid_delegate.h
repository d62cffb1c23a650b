#pragma once

#include <QColor>
#include <QRgb>
#include <QStyledItemDelegate>

#include <functional>

#include "models/product.h"

// The shades that carry a meaning on the cards (status dots, feature tags, badges), in one
// place; everything else comes from the theme.
namespace ProductGridColors {
constexpr QRgb statusGreen = 0xFF15803D;
constexpr QRgb statusOrange = 0xFFD97706;
constexpr QRgb statusRed = 0xFFDC2626;
constexpr QRgb tagBlue = 0xFF2563EB;
constexpr QRgb tagAmber = 0xFFD97706;
constexpr QRgb tagTeal = 0xFF0D9488;
constexpr QRgb optionsViolet = 0xFF7C3AED;
} // namespace ProductGridColors

// Paints one cell of the catalogue grid: a retail product card (with or without picture), a
// restaurant dish card, or the back tile. Holds no product data: everything comes from the
// model's roles, and the station's display rules from the settings given here.
class ProductGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Settings {
        qint64 lowStockThreshold = 5;
        bool hospitality = false;
        bool autoParts = false;
        // The back tile's subtitle.
        QString backSubtitle;
        // Dish cards: the options accent (invalid for none) and the category colour.
        std::function<QColor(const Product&)> optionsAccent;
        std::function<QColor(const QString& category)> categoryColor;
        std::function<bool(const Product&)> articleSpecificOptions;
        // The widget whose palette tells the theme (the views' own palettes are see-through).
        const QWidget* themeContext = nullptr;
    };

    explicit ProductGridDelegate(QObject* parent = nullptr);

    void setSettings(Settings settings) { _settings = std::move(settings); }
    const Settings& settings() const { return _settings; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The options button of a dish card tells what it opens.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    static QString optionsToolTip(bool articleSpecific);

    // The card inside a cell (the cells hold the spacing between cards).
    static QRectF cardRect(const QRect& cell);
    // The options button of a dish card, in view coordinates.
    static QRectF optionsButtonRect(const QRect& cell, Qt::LayoutDirection direction = Qt::LeftToRight);

    // Texts and colours of the cards.
    // "2×", "1.5×", "0.3×": the whole number when the quantity is whole, else one decimal.
    static QString formatTileQtyBadge(double quantity);
    // "SRV" for a service, else the integer part of the stock (12.6 gives 12, -2.7 gives -2).
    static QString stockFigure(const Product& product);
    enum class Status { inStock, low, out };
    static Status statusOf(const Product& product, qint64 lowStockThreshold);
    // The badge of the price block when a lower price applies: "GROS" or "HAPPY HOUR"; empty
    // when the catalogue price is shown alone.
    static QString priceBadge(const Product& product, double effectivePrice, bool isWholesale);

private:
    void paintRetail(QPainter& p, const QRectF& card, const Product& product, double quantity, double effective,
                     bool wholesale, const QWidget* context) const;
    void paintDish(QPainter& p, const QRectF& card, const Product& product, double quantity, double effective,
                   bool wholesale, const QWidget* context) const;
    void paintBackTile(QPainter& p, const QRectF& card, const QWidget* context) const;

    Settings _settings;
};
