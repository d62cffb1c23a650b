#pragma once

#include <QDateTime>
#include <QFrame>
#include <QRgb>

#include "models/kitchen_order.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

// What a card needs of its screen besides the ticket.
struct KitchenCardContext {
    int warningMinutes = 8; // already clamped
    int urgentMinutes = 15;
    bool showPaidBadge = true;
    bool allStations = true;

    bool operator==(const KitchenCardContext&) const = default;
};

// The colours that tell a cook where a ticket stands.
struct KitchenCardLook {
    QRgb header = 0;
    QRgb border = 0;
    double borderWidth = 1.2;

    bool operator==(const KitchenCardLook&) const = default;
};

// One kitchen ticket of the display: where it goes, its lines by course, and the buttons that
// move it on. It keeps nothing of its own: the screen hands it the ticket as the state holder
// gives it, and the card rebuilds its content only when that ticket (or the context) changed;
// the clock only refreshes the elapsed minutes and the urgency colours.
class KitchenOrderCard : public QFrame {
    Q_OBJECT

public:
    explicit KitchenOrderCard(QWidget* parent = nullptr);

    void setTicket(const KitchenOrder& ticket, const KitchenCardContext& context, const QDateTime& now);
    void setNow(const QDateTime& now);
    const KitchenOrder& ticket() const { return _ticket; }
    // How many times the content was built, so that a redraw can be told from a rebuild.
    int buildCount() const { return _buildCount; }

    static KitchenCardLook lookFor(const KitchenOrder& ticket, int urgencyTier);
    // "ACQUITTER ANNULATION", "LANCER SUITE", "PRÊT AU PASSE", "SERVI" or "TERMINÉ".
    static QString mainActionLabel(const KitchenOrder& ticket);
    static bool showsPaidBadge(const KitchenOrder& ticket, bool setting);
    // The station tag of an all-stations screen, empty when none is shown.
    static QString stationTag(const KitchenOrder& ticket, bool allStations);

signals:
    void advanceRequested(const KitchenOrder& ticket);
    void lineTapped(const KitchenOrder& ticket, const KitchenOrderItem& line);
    void reprintRequested(const KitchenOrder& ticket);

private:
    void _rebuild();
    QWidget* _buildHeader();
    QWidget* _buildFooter();
    void _applyLook();
    int _tier() const;

    KitchenOrder _ticket;
    KitchenCardContext _context;
    QDateTime _now;
    QByteArray _signature;
    KitchenCardLook _look;
    int _buildCount = 0;
    QVBoxLayout* _column = nullptr;
    QWidget* _content = nullptr;
    QWidget* _header = nullptr;
    QLabel* _elapsed = nullptr;
};
