#pragma once

#include <QPixmap>
#include <QTimer>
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

    static double scaleFactor(const QString& logoScale);
    // The side after the logo scale.
    double effectiveSize() const { return _side; }
    bool hasLogo() const;
    // True when a logo picture is drawn (false: the emblem stands in).
    bool showsPicture() const { return !_picture.isNull(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void tapped();
    void longPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void _paintEmblem(QPainter& p, const QRectF& box, double iconSize) const;

    RestaurantVisualIdentity _identity;
    double _side;
    bool _onDark;
    double _maxWidthFactor;
    QPixmap _picture;
    QTimer _longPress;
    bool _longPressFired = false;
};
