#pragma once

#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

#include "models/kiosk_promo_banner.h"
#include "models/restaurant_visual_identity.h"

class KioskMotionTitle;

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

    // New inputs. The current slide restarts unless the autoplay flag, the number of banners
    // and the first banner's id, fit and transition are all unchanged.
    void setContent(std::vector<KioskPromoBanner> banners, const RestaurantVisualIdentity& identity,
                    const KioskDiaporamaOptions& options);

    const std::vector<KioskPromoBanner>& slides() const;
    int currentIndex() const { return _index; }
    const KioskPromoBanner& activeBanner() const;
    void goToSlide(int index);
    // The pending advance, in milliseconds; none when no advance is armed.
    std::optional<int> pendingAdvanceMs() const;
    // What the slide timer does when it fires (so that a caller need not wait for it).
    void advanceNow();
    // How many times a slide was started (shown, changed or restarted by new inputs).
    int slideStarts() const { return _slideStarts; }
    bool isZooming() const { return _kenBurns.state() == QAbstractAnimation::Running; }
    // Ends the switch and the title's entrance at once.
    void finishTransitions();
    KioskMotionTitle* title() const { return _title; }
    QRectF dotRect(int index) const;

signals:
    void bannerTapped(const KioskPromoBanner& banner);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void _startCurrentSlideMotionAndTimer();
    void _placeTitle();
    void _paintSlide(QPainter& p, const QRectF& box, const KioskPromoBanner& banner, double zoom) const;
    void _paintOverlay(QPainter& p) const;
    bool _zooms(const KioskPromoBanner& banner) const;

    std::vector<KioskPromoBanner> _banners;
    RestaurantVisualIdentity _identity;
    KioskDiaporamaOptions _options;
    int _index = 0;
    QTimer _slideTimer;
    QVariantAnimation _kenBurns;
    QVariantAnimation _switch;
    std::optional<KioskPromoBanner> _outgoing;
    double _outgoingZoom = 0;
    KioskMotionTitle* _title = nullptr;
    bool _started = false;
    int _slideStarts = 0;
};
