#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "views/kiosk/kiosk_screen_state.h"
#include "views/kiosk/kiosk_staff_access.h"

enum class KioskStep;
class KioskHeader;
class QStackedLayout;

// The self-order kiosk: one page showing the view of the kiosk's current step. A full page;
// `onExit` is what the staff menu's "Retour Caisse" calls.
class KioskMainScreen : public QWidget {
    Q_OBJECT

public:
    explicit KioskMainScreen(std::function<void()> onExit, QWidget* parent = nullptr);
    ~KioskMainScreen() override;

    const KioskScreenState& screenState() const { return *_state; }
    const KioskScreenContext& context() const { return *_context; }
    QWidget* currentStepView() const { return _stepView; }
    KioskHeader* header() const { return _header; }
    int staffTapCount() const { return _staffTaps.count(); }
    int carouselIntervalMs() const { return _carouselTimer.interval(); }
    bool isCarouselRunning() const { return _carouselTimer.isActive(); }

    // The time taps and pointer moves are measured with; the wall clock by default.
    void setClock(std::function<QDateTime()> clock) { _clock = std::move(clock); }

    // Reads the catalogue off the UI thread and applies it while the page lives.
    void loadCatalog();
    void advanceCarousel();
    void handleStaffLogoTap();
    void openStaffMenu();
    void confirmAbandonOrder();

signals:
    // A catalogue load has ended (applied or failed).
    void catalogLoadFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startCarouselTimer();
    void onKioskChanged();
    void showStep(KioskStep step);
    void purgeRetiredViews();

    std::function<void()> _onExit;
    std::function<QDateTime()> _clock;
    std::unique_ptr<KioskScreenState> _state;
    std::unique_ptr<KioskScreenContext> _context;
    KioskHeader* _header = nullptr;
    QStackedLayout* _steps = nullptr;
    QWidget* _stepView = nullptr;
    // Views of earlier steps, deleted once back on the main event loop with no modal dialog open.
    QList<QPointer<QWidget>> _retiredViews;
    std::optional<KioskStep> _lastStep;
    QDateTime _lastActivityPing = QDateTime::fromMSecsSinceEpoch(0);
    KioskStaffTapCounter _staffTaps;
    QTimer _carouselTimer;
    quint64 _catalogGeneration = 0;
};
