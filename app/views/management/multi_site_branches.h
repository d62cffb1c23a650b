#pragma once

#include <QList>

#include "models/branch_performance_summary.h"

class QWidget;

// The "Comparatif des Sites & Dépôts" section: the branches in the order the database gives
// them, as a comparison table on a wide panel or as stacked cards otherwise.
namespace MultiSiteBranches {

struct Look {
    bool wide = false;
    // Branch cards: their six figures two per line rather than one.
    bool figuresInPairs = false;
    int titleSize = 18;
};

QWidget* section(const QList<BranchPerformanceSummary>& summaries, bool loading, const Look& look, QWidget* parent);
// The name shown for a branch: "Dépôt #id" when it has none.
QString displayName(const BranchPerformanceSummary& summary);

} // namespace MultiSiteBranches
