#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include "models/kiosk_promo_banner.h"
#include "models/restaurant_visual_identity.h"

// The title block of a slide (badge and price chips, title, subtitle) with its 520 ms
// entrance animation, replayed when the slide (its motion key) or the animation changes.
class KioskMotionTitle : public QWidget {
    Q_OBJECT

public:
    KioskMotionTitle(const QString& motionKey, const KioskPromoBanner& banner, const RestaurantVisualIdentity& identity,
                     bool compact, Qt::Alignment textAlign, QWidget* parent = nullptr);
    ~KioskMotionTitle() override;

    // New inputs: replays the entrance when the key or the banner's title_animation changed.
    void setContent(const QString& motionKey, const KioskPromoBanner& banner, const RestaurantVisualIdentity& identity);
    QString motionKey() const { return _motionKey; }
    double progress() const;
    bool isAnimating() const { return _controller.state() == QAbstractAnimation::Running; }
    // Ends the entrance at once.
    void finishAnimation();

    // The block's height for a width, and its natural width up to `maxWidth`.
    int blockHeight(int width) const;
    int naturalWidth(int maxWidth) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return blockHeight(width); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _layout(QPainter* p, int width) const;
    void _restart();

    QString _motionKey;
    KioskPromoBanner _banner;
    RestaurantVisualIdentity _identity;
    bool _compact;
    Qt::Alignment _textAlign;
    QVariantAnimation _controller;
};
