#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>
#include <vector>

#include "models/kiosk_promo_banner.h"
#include "models/restaurant_visual_identity.h"

// How a slideshow is shown.
struct KioskDiaporamaOptions {
    bool autoPlay = true;
    bool compact = false;
    bool showIndicators = true;
    bool showMediaBadge = false;
    std::optional<QMargins> contentPadding;   // a default applies when not given
    Qt::Alignment contentAlignment = Qt::AlignLeft | Qt::AlignBottom;
    Qt::Alignment textAlign = Qt::AlignLeft;  // centred text also centres the chips
    std::optional<int> borderRadius;          // square corners when not given
};

// Plays promo banners as a slideshow (the built-in ones when the list is empty); a tap
// reports the banner shown.
class KioskDiaporamaPlayer : public QWidget {
    Q_OBJECT

public:
    KioskDiaporamaPlayer(std::vector<KioskPromoBanner> banners, const RestaurantVisualIdentity& identity,
                         const KioskDiaporamaOptions& options, QWidget* parent = nullptr);
    ~KioskDiaporamaPlayer() override;

signals:
    void bannerTapped(const KioskPromoBanner& banner);

private:
    std::vector<KioskPromoBanner> _banners;
    RestaurantVisualIdentity _identity;
    KioskDiaporamaOptions _options;
};
