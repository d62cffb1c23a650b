#pragma once

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>

class ElidingLabel;
class KdsProvider;
class OrderCallingColumn;
class OrderCallingHeader;
class QFrame;

// The order-calling board: the call numbers in preparation and ready to collect, for the
// customers' television. A full page; `onExit` leaves it.
class OrderCallingScreen : public QWidget {
    Q_OBJECT

public:
    explicit OrderCallingScreen(std::function<void()> onExit, QWidget* parent = nullptr);
    ~OrderCallingScreen() override;

    // What the 1-second and 7-second timers do, callable without waiting for them.
    void tickClock();
    void turnPage();
    // Where the board reads the time (the wall clock unless replaced).
    void setTimeSource(std::function<QDateTime()> now);
    // The padlock: the supervisor gate, then the administration menu.
    void openAdministration();

    OrderCallingHeader* header() const { return _header; }
    OrderCallingColumn* preparingColumn() const { return _preparing; }
    OrderCallingColumn* readyColumn() const { return _ready; }
    QFrame* tickerBand() const { return _ticker; }
    QString tickerText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _bindHolder();
    void _onKdsChanged();
    void _rebuild();
    QSet<QString> _readyIds() const;
    bool _isNew(const QString& id) const;

    std::function<void()> _onExit;
    std::function<QDateTime()> _time;
    QTimer _clockTimer;
    QTimer _pageTimer;
    QDateTime _now;
    int _preparingPageTick = 0;
    int _readyPageTick = 0;
    QPointer<KdsProvider> _kdsProvider;
    QSet<QString> _knownReadyIds;
    QHash<QString, QDateTime> _readySince;
    bool _readyIdsPrimed = false;
    bool _started = false;
    bool _watching = false;

    OrderCallingHeader* _header = nullptr;
    OrderCallingColumn* _preparing = nullptr;
    OrderCallingColumn* _ready = nullptr;
    QFrame* _ticker = nullptr;
    ElidingLabel* _tickerLabel = nullptr;
};
