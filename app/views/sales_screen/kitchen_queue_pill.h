#pragma once

#include <QList>
#include <QPushButton>

#include "models/kitchen_order.h"

class KdsProvider;
class PosDatabase;
class SalesScreen;

// The kitchen queue of the hospitality bar: how many tickets are still active in the kitchen,
// green when some are ready to hand to the customer; a tap opens the follow-up sheet where
// each ticket is marked as handed over. A view over the kitchen-display state only.
class KitchenQueuePill : public QPushButton {
    Q_OBJECT

public:
    KitchenQueuePill(SalesScreen* screen, bool compact, bool tight, QWidget* parent = nullptr);

    // The queue (active tickets that are not void notices), and its ready part.
    static QList<KitchenOrder> queueOf(const QList<KitchenOrder>& active);
    static QString formatKitchenOrderTitle(const KitchenOrder& ticket);
    static QString quantityText(double quantity);
    // Marks the ticket as handed over: a ready one advances one step, another has its open
    // lines and itself set to served.
    static void markKitchenOrderHandedOver(KdsProvider& kds, PosDatabase& db, const KitchenOrder& ticket);

    void openSheet();

private:
    void refresh();

    SalesScreen* _screen;
    bool _compact;
    bool _tight;
};
