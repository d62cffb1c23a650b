#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "models/billiard_session.h"
#include "models/cart_item.h"

class RootHolders;

// The game still running (active or paused) on the table, when the billiard add-on is on.
std::optional<BilliardSession> runningBilliardGame(RootHolders& holders, const QString& tableId);

// Whether the lines hold a game's time line.
bool holdsBilliardTime(const QList<CartItem>& lines);

// Before a table's check is paid, the running game's time goes on it at its current amount:
// the billing that follows the payment charges the session what the customer was asked for,
// whichever button started the payment.
void putBilliardTimeOnActiveCheck(RootHolders& holders);
