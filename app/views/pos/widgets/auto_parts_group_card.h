#pragma once

#include <QFrame>

#include "models/compatible_part_group.h"
#include "models/part_stock_match_result.h"

class AutoPartsLookupState;
class QVBoxLayout;

// The card of one part group: its name, category, core charge and stock badge, the shop's
// articles that match it, other candidates of its kind, and its OEM and aftermarket references.
class AutoPartsGroupCard : public QFrame {
    Q_OBJECT

public:
    AutoPartsGroupCard(AutoPartsLookupState& state, const CompatiblePartGroup& group, const PartStockMatchResult& match,
                       QWidget* parent = nullptr);

    static constexpr int shownReferences = 3;
    static constexpr int shownCandidates = 6;
    // The core charge a card shows: the group's own, else the usual 150.
    static double consigneAmountOf(const CompatiblePartGroup& group);

private:
    void addHeader(QVBoxLayout* column);
    void addArticles(QVBoxLayout* column);
    void addCandidates(QVBoxLayout* column);
    void addReferences(QVBoxLayout* column);

    AutoPartsLookupState& _state;
    CompatiblePartGroup _group;
    PartStockMatchResult _match;
};
