#pragma once

#include <QWidget>

#include <optional>

#include "models/restaurant_visual_identity.h"
#include "views/kiosk/kiosk_tap_target.h"

// Pieces of the kiosk's welcome screen.

// The page behind the welcome screen: the venue's background picture under its veil, or the
// page colour with a soft glow of the brand colour on the dark styles. A tap is reported.
class KioskAttractBackdrop : public QWidget {
    Q_OBJECT

public:
    explicit KioskAttractBackdrop(const RestaurantVisualIdentity& identity, QWidget* parent = nullptr);

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RestaurantVisualIdentity _identity;
    double _veil = 0;
    QWidget* _veilLayer = nullptr;
};

// The call-to-action that starts an order.
class KioskAttractCta : public KioskTapTarget {
    Q_OBJECT

public:
    KioskAttractCta(const RestaurantVisualIdentity& identity, bool compact, bool onMedia, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RestaurantVisualIdentity _identity;
    bool _compact;
    bool _onMedia;
    QString _text;
};

// A quick service-mode tile (dine-in or takeaway) of the welcome screen.
class KioskAttractTile : public KioskTapTarget {
    Q_OBJECT

public:
    KioskAttractTile(const RestaurantVisualIdentity& identity, const QString& iconName, const QString& title,
                     const std::optional<QString>& subtitle, bool onMedia, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _fill;
    QColor _border;
    double _radius;
};

// A layer over the welcome screen's base whose empty areas let touches through to the base.
class KioskPassThroughLayer : public QWidget {
public:
    explicit KioskPassThroughLayer(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void updateMask();
};
