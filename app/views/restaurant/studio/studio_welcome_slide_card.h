#pragma once

#include <QFrame>
#include <QString>

#include "models/kiosk_promo_banner.h"
#include "models/restaurant_visual_identity.h"

// One slide of the studio's slideshow list: its gradient, its thumbnail, its settings at a
// glance and the controls that move, switch, edit or delete it. The tab acts on its signals.
class StudioWelcomeSlideCard : public QFrame {
    Q_OBJECT

public:
    StudioWelcomeSlideCard(const KioskPromoBanner& slide, int index, int count, QWidget* parent = nullptr);

    // The chip labels of a slide's fit and transition.
    static QString fitLabel(const QString& mediaFit);
    static QString transitionLabel(const QString& transitionStyle);

signals:
    void moveUpRequested();
    void moveDownRequested();
    void activeToggled(bool active);
    void editRequested();
    void deleteRequested();

private:
    QWidget* _thumbnail(const KioskPromoBanner& slide);
    QWidget* _chips(const KioskPromoBanner& slide);
};
