#pragma once

#include <QString>

#include "core/hardware/tpe_service.h"

class QWidget;
class RootHolders;

// A card the terminal approved that no record carries (a sale, a customer settlement): closing
// asks the cashier to void it on the terminal first, and a close so confirmed is journaled
// ("tpe_unrecorded_approval") with the amount and the terminal's reference.
namespace UnrecordedCardApproval {

struct Texts {
    QString title;    // the dialog's title
    QString missing;  // what is not recorded, ending the sentence "… approuvée sur le TPE mais …"
    QString goBack;   // the way back, ending the sentence "… avant de fermer, ou …"
    QString back;     // the button that keeps the dialog open
    QString journal;  // the journal entry's opening words
};

// The refusal of a payment that no longer matches the approval (another amount or tender):
// the approved card is never charged a second time.
QString mismatchText(double approvedAmount);

// True when the cashier confirms the close (it is then journaled), false to stay.
bool confirmClose(QWidget* parent, RootHolders* holders, const TpeTransactionResult& approval, double amount, const Texts& texts);

} // namespace UnrecordedCardApproval
