/*
 * Creates and edits categories, refusing with a French message any write that no longer fits the
 * stored tree. Both writes take the writer connection, open a transaction, check against rows read
 * inside it, then write and commit. A refusal is a thrown CategoryWriteRefusedException, which
 * leaves before the commit.
 */
#include "core/database/catalog_store.h"

#include <QSet>

#include "core/database/category_write_refused.h"
#include "core/database/pos_database.h"
#include "core/database/row_sql.h"
#include "core/database/row_update_sql.h"

namespace {

// Null, 0 and negative parent ids all mean top level, so a row stored with 0 and an edit carrying
// null compare as equal, and neither triggers a parent lookup.
std::optional<qint64> parentOf(const PosCategory& category)
{
    return category.parent_id.value_or(0) > 0 ? category.parent_id : std::nullopt;
}

std::optional<PosCategory> rowOf(SqliteConnection& handle, qint64 id)
{
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM categories WHERE id = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return PosCategory::fromMap(rows.first());
}

// What the editor shows and writes; the ERP id and sync status are the queue's to change.
bool sameEditedFields(const PosCategory& a, const PosCategory& b)
{
    return a.name == b.name && parentOf(a) == parentOf(b) && a.color_hex == b.color_hex && a.image_path == b.image_path
        && a.display_order == b.display_order;
}

void refuseMissingParent(SqliteConnection& handle, const std::optional<qint64>& parent)
{
    if (parent && !rowOf(handle, *parent))
        throw CategoryWriteRefusedException(QStringLiteral("Le rayon parent choisi n'existe plus. Choisissez un autre parent."));
}

// Walks up from `parent` through the stored links; the walk stops on a loop already stored.
void refuseOwnDescendant(SqliteConnection& handle, qint64 categoryId, std::optional<qint64> parent)
{
    // Without the set, a stored loop such as 5 under 7 under 5 would hold the walk forever when
    // category 9 is moved under 5; here it ends on meeting 5 again.
    QSet<qint64> seen;
    while (parent && !seen.contains(*parent)) {
        if (*parent == categoryId)
            throw CategoryWriteRefusedException(
                QStringLiteral("Une catégorie ne peut pas être rangée sous elle-même ni sous une de ses sous-catégories."));
        seen.insert(*parent);
        const std::optional<PosCategory> row = rowOf(handle, *parent);
        parent = row ? parentOf(*row) : std::nullopt;
    }
}

} // namespace

qint64 CatalogStore::insertCategoryUnderExistingParent(const PosCategory& category)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    refuseMissingParent(handle, parentOf(category));
    QVariantMap row = category.toMap();
    row.remove(QStringLiteral("id"));
    const qint64 id = insertRowMap(handle, QStringLiteral("categories"), row);
    transaction.commit();
    return id;
}

PosCategory CatalogStore::updateCategoryAsOpened(const PosCategory& openedAs, const PosCategory& updated)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    const std::optional<PosCategory> stored = rowOf(handle, openedAs.id);
    if (!stored)
        throw CategoryWriteRefusedException(
            QStringLiteral("Cette catégorie a été supprimée entre-temps (autre poste ou synchronisation) : elle n'a pas été recréée."));
    // Comparing with the row as the editor opened it means that, of two tills editing the same
    // category, the second to save is refused instead of overwriting the first.
    if (!sameEditedFields(*stored, openedAs))
        throw CategoryWriteRefusedException(QStringLiteral(
            "Cette catégorie a été modifiée entre-temps (autre poste ou synchronisation). Rouvrez-la pour reprendre ses nouvelles valeurs."));
    const std::optional<qint64> parent = parentOf(updated);
    refuseMissingParent(handle, parent);
    refuseOwnDescendant(handle, openedAs.id, parent);

    PosCategory written = updated;
    written.id = openedAs.id;
    written.name = updated.name.trimmed();
    // These three come from the stored row, not from the editor: a sync may have changed the ERP
    // id or status since the category was opened, and sameEditedFields lets such a change pass.
    written.created_at = stored->created_at;
    written.dolibarr_id = stored->dolibarr_id;
    written.sync_status = stored->sync_status;
    updateRowMap(handle, QStringLiteral("categories"), written.toMap(), written.id);
    transaction.commit();
    return written;
}
