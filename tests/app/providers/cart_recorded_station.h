/*
 * Wires a cart's services to callbacks that append to one shared list, so a test can act on the
 * cart and then compare what it triggered, in order.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "providers/cart_provider.h"
#include "utils/number_text.h"

// The station side of a cart, recorded: every sound cue and customer-display call in order, as
// short texts ("beep", "delete", "welcome", "total 2 41", "item Plat 1 41 2 10").
struct RecordedStation {
    QStringList calls;

    // Empties the list, so the next call returns just what was recorded since this one.
    QStringList take()
    {
        QStringList taken = calls;
        calls.clear();
        return taken;
    }

    // The callbacks capture this, so the struct must stay at its address for as long as they can
    // be called.
    CartServices services(RestaurantProvider* restaurant = nullptr)
    {
        CartServices s;
        s.restaurant = restaurant;
        s.playSound = [this](CartSound sound) {
            // Indexed by the enum's integer value: the order must follow CartSound.
            static const char* const names[] = { "beep", "click", "delete", "success", "error" };
            calls.append(QLatin1String(names[int(sound)]));
        };
        s.showIdleWelcome = [this] { calls.append(QStringLiteral("welcome")); };
        s.showCartTotal = [this](int count, double total) {
            calls.append(QStringLiteral("total %1 %2").arg(count).arg(NumberText::real(total)));
        };
        s.showItemAdded = [this](const QString& label, double total, double quantity, double unitPrice) {
            calls.append(QStringLiteral("item %1 %2 %3 %4").arg(label, NumberText::real(total), NumberText::real(quantity),
                NumberText::real(unitPrice)));
        };
        return s;
    }
};
