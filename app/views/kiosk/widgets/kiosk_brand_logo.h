#pragma once

#include <QWidget>

#include <optional>

#include "models/restaurant_visual_identity.h"

// The venue's logo on the kiosk, the calling board and the studio. A tap and a long press are
// reported (the kiosk's hidden staff access).
class KioskBrandLogo : public QWidget {
    Q_OBJECT

public:
    // `size`: side of the logo square; `applyLogoScale`: times the identity's logo scale;
    // `onDarkBackground`: white emblem and translucent frame; `maxWidthFactor`: widest extent
    // of a frameless logo as a multiple of its size (2.3 when not given).
    KioskBrandLogo(const RestaurantVisualIdentity& identity, double size, bool applyLogoScale, bool onDarkBackground,
                   std::optional<double> maxWidthFactor = std::nullopt, QWidget* parent = nullptr);
    ~KioskBrandLogo() override;

signals:
    void tapped();
    void longPressed();

private:
    RestaurantVisualIdentity _identity;
};
