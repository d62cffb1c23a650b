#pragma once

#include <QColor>

#include "views/kiosk/kiosk_tap_target.h"

struct RestaurantVisualIdentity;

// A large tappable choice card of the kiosk: accent colour, icon, title (shown in upper case)
// and a two-line description. The service-mode step and the payment step use it.
class KioskBigChoiceCard : public KioskTapTarget {
    Q_OBJECT

public:
    // `iconName`: a material icon name.
    KioskBigChoiceCard(const QColor& accent, const QString& iconName, const QString& title, const QString& subtitle,
                       const RestaurantVisualIdentity& identity, QWidget* parent = nullptr);
    ~KioskBigChoiceCard() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _surface;
    QColor _border;
    double _radius = 20;
    bool _light = false;
};
