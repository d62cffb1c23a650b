#pragma once

class RootHolders;

// Before a table's check is paid, the running game's time goes on it at its current amount:
// the billing that follows the payment charges the session what the customer was asked for,
// whichever button started the payment.
void putBilliardTimeOnActiveCheck(RootHolders& holders);
