#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "models/kiosk_promo_banner.h"
#include "models/restaurant_visual_identity.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/widgets/kiosk_media_surface.h"

class QVariantAnimation;

// The promotion strip above the kiosk's dishes: the banner's gradient, its badge and price
// chips, title and subtitle, and its picture as a thumbnail. A new banner cross-fades in over
// 380 ms. A tap (or Enter) reports the banner shown.
class KioskCatalogBannerStrip : public QWidget {
    Q_OBJECT

public:
    explicit KioskCatalogBannerStrip(QWidget* parent = nullptr);

    void showBanner(const KioskPromoBanner& banner, int carouselIndex, const RestaurantVisualIdentity& identity,
                    const KioskPalette& palette, bool compact);
    const std::optional<KioskPromoBanner>& banner() const { return _banner; }
    // "cat_banner_" + banner id + "_" + carousel index.
    QString stripKey() const { return _key; }
    bool showsBadgeChip() const;
    bool showsPriceChip() const;
    KioskMediaSurface* thumbnail() const { return _thumbnail; }
    bool isFading() const;

    QSize sizeHint() const override;

signals:
    void tapped(const KioskPromoBanner& banner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintStrip(QPainter& p);
    void placeThumbnail();
    QSize thumbnailSize() const;

    std::optional<KioskPromoBanner> _banner;
    RestaurantVisualIdentity _identity = RestaurantVisualIdentity::defaults();
    KioskPalette _palette;
    bool _compact = false;
    QString _key;
    QPointer<KioskMediaSurface> _thumbnail;
    QString _thumbnailPath;
    QPixmap _previous;
    double _previousOpacity = 0;
    QVariantAnimation* _fade = nullptr;
};
