#pragma once

#include <QWidget>

#include <optional>

#include "models/restaurant_visual_identity.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_screen_state.h"

class KioskCatalogBannerStrip;
class KioskCatalogCartBar;
class KioskCatalogGrid;
class KioskCategoryBar;
class KioskProgressRing;
class QLabel;
class QStackedWidget;

// The catalogue step: categories, the promo banner, the dishes and the cart bar.
class KioskCatalogStep : public QWidget {
    Q_OBJECT

public:
    KioskCatalogStep(const KioskScreenContext& context, QWidget* parent = nullptr);
    ~KioskCatalogStep() override;

    // The products of the selected category ("Tous" or none: all), in catalogue order.
    static QList<Product> visibleProducts(const QList<Product>& products, const std::optional<QString>& selected);
    // The menu layouts that put the categories in a bar above the dishes.
    static bool usesTopTabs(const QString& menuLayout);
    static bool isCompactWidth(int screenWidth) { return screenWidth < 660; }

    KioskCatalogGrid* grid() const { return _grid; }
    KioskCategoryBar* rail() const { return _rail; }
    KioskCategoryBar* tabs() const { return _tabs; }
    KioskCatalogBannerStrip* bannerStrip() const { return _banner; }
    KioskCatalogCartBar* cartBar() const { return _cartBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildBody();
    void refresh();
    void chooseProduct(const Product& product, bool forceCustomize);

    KioskScreenContext _context;
    KioskPalette _palette;
    KioskCategoryBar* _tabs = nullptr;
    KioskCategoryBar* _rail = nullptr;
    QWidget* _header = nullptr;
    KioskCatalogBannerStrip* _banner = nullptr;
    QWidget* _heading = nullptr;
    QLabel* _headingIcon = nullptr;
    QLabel* _headingName = nullptr;
    QLabel* _headingCount = nullptr;
    QStackedWidget* _content = nullptr;
    KioskProgressRing* _ring = nullptr;
    KioskCatalogGrid* _grid = nullptr;
    QWidget* _empty = nullptr;
    QLabel* _emptyIcon = nullptr;
    QLabel* _emptyText = nullptr;
    KioskCatalogCartBar* _cartBar = nullptr;
    bool _refreshing = false;
};
