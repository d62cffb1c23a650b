#pragma once

#include <QWidget>

#include "models/kiosk_promo_banner.h"
#include "models/restaurant_visual_identity.h"

// The poster of a banner without media, and the margins behind a contained picture: the
// banner's diagonal gradient, a soft highlight and a large watermark emblem.
class KioskGradientPoster : public QWidget {
    Q_OBJECT

public:
    KioskGradientPoster(const KioskPromoBanner& banner, const RestaurantVisualIdentity& identity, bool compact,
                        QWidget* parent = nullptr);

    static void paint(QPainter& p, const QRectF& area, const KioskPromoBanner& banner,
                      const RestaurantVisualIdentity& identity, bool compact);
    static IconGlyph watermarkIcon(const KioskPromoBanner& banner, const RestaurantVisualIdentity& identity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KioskPromoBanner _banner;
    RestaurantVisualIdentity _identity;
    bool _compact;
};
