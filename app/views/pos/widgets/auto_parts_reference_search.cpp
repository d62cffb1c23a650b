/*
 * Chains two asynchronous lookups, each on its own QFutureWatcher parented to the state, and
 * starts the second once the first has answered. The searching flag covers both. Results reach the
 * state when both succeed; if either fails, the flag is cleared and the earlier results stay.
 */
#include "views/pos/widgets/auto_parts_reference_search.h"

#include <QFutureWatcher>

#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_filter.h"

namespace AutoPartsReferenceSearch {

QStringList quickAccessChips()
{
    return { QStringLiteral("Plaquettes de frein"), QStringLiteral("Disques de frein"), QStringLiteral("Filtre à huile"),
             QStringLiteral("Filtre à air"),        QStringLiteral("Filtre gasoil"),    QStringLiteral("Huile 5W30"),
             QStringLiteral("Kit distribution"),    QStringLiteral("Kit embrayage"),    QStringLiteral("Amortisseurs"),
             QStringLiteral("Batterie 12V") };
}

void run(AutoPartsLookupState& state, const std::optional<QString>& query)
{
    const QString text = query.value_or(state.oemSearch()).trimmed();
    // Counted after trimming, so " A " has length 1 and returns before the state is touched.
    if (text.size() < 2)
        return;
    if (query)
        state.setOemSearch(*query);
    state.setSearchingOem(true);
    AutoPartsLookupState* owner = &state;
    auto* online = new QFutureWatcher<WebPartSearchResponse>(owner);
    // Connected before setFuture(), so that a future that finishes at once is still noticed. The
    // lambda copies the pointer and the text because it runs after run() has returned.
    QObject::connect(online, &QFutureWatcher<WebPartSearchResponse>::finished, owner, [owner, online, text] {
        online->deleteLater();
        if (owner->isClosed())
            return;
        QList<CompatiblePartGroup> found;
        try {
            // result() rethrows what the task threw, hence the try block.
            found = online->future().result().results;
        } catch (...) {
            owner->setSearchingOem(false);
            return;
        }
        auto* equivalents = new QFutureWatcher<QList<CompatiblePartGroup>>(owner);
        QObject::connect(equivalents, &QFutureWatcher<QList<CompatiblePartGroup>>::finished, owner, [owner, equivalents, found] {
            equivalents->deleteLater();
            if (owner->isClosed())
                return;
            QList<CompatiblePartGroup> more;
            try {
                more = equivalents->future().result();
            } catch (...) {
                owner->setSearchingOem(false);
                return;
            }
            // Results go in before the flag drops, so a redraw that finds the search ended also
            // finds its groups.
            owner->setOemResults(AutoPartsPanelFilter::mergeById(found, more));
            owner->setSearchingOem(false);
        });
        equivalents->setFuture(owner->parts().findEquivalents(text));
    });
    online->setFuture(state.parts().searchPartsOnInternet(text, state.activeVehicle()));
}

} // namespace AutoPartsReferenceSearch
