/*
 * Fills an empty database with starting data: a category tree worked out from the products, preset
 * modifier groups with their options, and two floors with their tables. Each PosDatabase method
 * first counts the rows of its own target table and returns at once when it finds any, so existing
 * rows are not mixed with seeds. The category seed reads the products table, so it has something
 * to build only once products are stored. It catches and logs its own errors, while the other two
 * let them reach the caller.
 */
#include "core/database/pos_database.h"

#include <QHash>

#include "core/database/row_sql.h"
#include "models/restaurant/modifier_group.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/map_values.h"

namespace {

// Colours for top-level categories. The list is walked round with a modulo of 8 further down, so
// its length and that 8 must change together.
const char* const kCategoryPalette[] = { "#3498DB", "#E67E22", "#2ECC71", "#9B59B6", "#E74C3C", "#1ABC9C", "#F39C12", "#34495E" };

// The query must name its result column cnt. When no row or no integer comes back the result is 0,
// which the callers read as an empty table to be seeded.
qint64 countOf(SqliteConnection& handle, const QString& sql)
{
    const QList<QVariantMap> rows = handle.query(sql);
    if (rows.isEmpty())
        return 0;
    return MapValues::integerOrText(rows.first().value(QStringLiteral("cnt"))).value_or(0);
}

// One row of the starting floor plan. floorId must spell the same id that is passed to insertFloor
// and insertTables, because that text links a table to its floor.
struct SeedTable {
    const char* id;
    const char* floorId;
    const char* number;
    int seats;
    const char* shape;
    double x;
    double y;
    double width;
    double height;
};

const SeedTable kSeedTables[] = {
    { "tab_1", "floor_main", "T1", 4, "round", 80, 80, 110, 110 },
    { "tab_2", "floor_main", "T2", 4, "round", 230, 80, 110, 110 },
    { "tab_3", "floor_main", "T3", 4, "square", 380, 80, 110, 110 },
    { "tab_4", "floor_main", "T4", 6, "rectangle", 80, 240, 180, 110 },
    { "tab_5", "floor_main", "T5", 6, "rectangle", 300, 240, 180, 110 },
    { "tab_6", "floor_main", "T6", 4, "booth", 530, 80, 130, 110 },
    { "tab_7", "floor_main", "T7", 2, "square", 530, 240, 95, 95 },
    { "tab_10", "floor_terrasse", "T10", 2, "round", 80, 80, 95, 95 },
    { "tab_11", "floor_terrasse", "T11", 4, "round", 220, 80, 110, 110 },
    { "tab_12", "floor_terrasse", "T12", 4, "round", 370, 80, 110, 110 },
    { "tab_13", "floor_terrasse", "T13", 6, "rectangle", 80, 230, 180, 110 },
    { "tab_14", "floor_terrasse", "T14", 2, "round", 300, 230, 95, 95 },
};

void insertFloor(SqliteConnection& handle, const char* id, const char* name, int order, const char* color)
{
    handle.execute(QStringLiteral("INSERT INTO floors (id, name, order_index, grid_width, grid_height, color_hex, is_active) "
                                  "VALUES (?, ?, ?, 1200.0, 800.0, ?, 1)"),
        { QString::fromUtf8(id), QString::fromUtf8(name), order, QString::fromUtf8(color) });
}

// A table left over under a seeded id (its floor was deleted without it) is kept as it is
// rather than failing the open.
void insertTables(SqliteConnection& handle, const char* floorId)
{
    for (const SeedTable& table : kSeedTables) {
        // qstrcmp compares the characters; == on two const char* would compare addresses and could
        // miss equal ids.
        if (qstrcmp(table.floorId, floorId) != 0)
            continue;
        // The nine bound values come from the seed row. The rest is fixed, so a table starts free,
        // with no order, waiter or guests and a total of 0.
        handle.execute(QStringLiteral(
                           "INSERT OR IGNORE INTO restaurant_tables (id, floor_id, number_or_name, seats, shape, pos_x, pos_y, width, height, "
                           "status, active_order_id, active_order_number, waiter_name, active_waiter_id, assigned_waiter_id, "
                           "assigned_waiter_name, seated_at, total_amount, guest_count, notes, table_kind, billiard_billing_mode, "
                           "hourly_rate, night_hourly_rate, per_game_rate, relay_type, relay_host, relay_channel, relay_trigger_mode) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'free', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0.0, 0, NULL, "
                           "'dining', 'hourly', 60.0, 0.0, 10.0, 'none', NULL, 1, 'lampOnOff')"),
            { QString::fromUtf8(table.id), QString::fromUtf8(table.floorId), QString::fromUtf8(table.number), table.seats,
                QString::fromUtf8(table.shape), table.x, table.y, table.width, table.height });
    }
}

} // namespace

void PosDatabase::_seedCategoriesFromProductsIfEmpty(SqliteConnection& handle)
{
    try {
        // One existing category is enough to stop, so a tree that was seeded in part is not
        // completed by a later call.
        if (countOf(handle, QStringLiteral("SELECT COUNT(*) as cnt FROM categories")) > 0)
            return;
        const QString insertSql = QStringLiteral(
            "INSERT INTO categories (name, parent_id, color_hex, image_path, display_order, created_at) VALUES (?, ?, ?, NULL, ?, ?)");
        // Ids of the rows just inserted, by which the next level finds its parent. Keys are
        // lower-cased, so 'Audio' and 'audio' lead to the same parent; if both spellings occur,
        // the id inserted last is kept.
        QHash<QString, qint64> topIds;
        QHash<QString, qint64> subIds;

        const QList<QVariantMap> tops = handle.query(QStringLiteral(
            "SELECT DISTINCT category FROM products WHERE category IS NOT NULL AND TRIM(category) != '' AND category != 'Tous' "
            "ORDER BY category ASC"));
        int colour = 0;
        for (int position = 0; position < tops.size(); ++position) {
            const QString name = tops.at(position).value(QStringLiteral("category")).toString().trimmed();
            // SQL TRIM strips spaces alone while trimmed() also strips tabs and line breaks, so a
            // name made of one tab passes the query and is stopped here.
            if (name.isEmpty())
                continue;
            const qint64 id = handle.insert(insertSql,
                { name, QVariant(), QString::fromLatin1(kCategoryPalette[colour % 8]), position, IsoDateTime::nowText() });
            // Advances only for inserted rows, unlike position, so a skipped name leaves a gap in
            // display_order but not in the palette. The ninth category starts again at index 0.
            ++colour;
            topIds.insert(name.toLower(), id);
        }

        const QList<QVariantMap> subs = handle.query(QStringLiteral(
            "SELECT DISTINCT category, subcategory FROM products WHERE subcategory IS NOT NULL AND TRIM(subcategory) != '' "
            "ORDER BY subcategory ASC"));
        for (int position = 0; position < subs.size(); ++position) {
            const QString category = subs.at(position).value(QStringLiteral("category")).toString().trimmed();
            const QString sub = subs.at(position).value(QStringLiteral("subcategory")).toString().trimmed();
            if (sub.isEmpty())
                continue;
            // A category without a row of its own above (NULL, blank or 'Tous') is not in topIds,
            // so its subcategory goes in without a parent.
            const QVariant parent = topIds.contains(category.toLower()) ? QVariant(topIds.value(category.toLower())) : QVariant();
            const qint64 id = handle.insert(insertSql, { sub, parent, QVariant(), position, IsoDateTime::nowText() });
            // The category is part of the key because two categories may hold subcategories of the
            // same name, which must stay apart as parents.
            subIds.insert(category.toLower() + QStringLiteral("||") + sub.toLower(), id);
        }

        const QList<QVariantMap> thirds = handle.query(QStringLiteral(
            "SELECT DISTINCT category, subcategory, subsubcategory FROM products WHERE subsubcategory IS NOT NULL AND "
            "TRIM(subsubcategory) != '' ORDER BY subsubcategory ASC"));
        for (int position = 0; position < thirds.size(); ++position) {
            const QVariantMap& row = thirds.at(position);
            const QString category = row.value(QStringLiteral("category")).toString().trimmed();
            const QString sub = row.value(QStringLiteral("subcategory")).toString().trimmed();
            const QString third = row.value(QStringLiteral("subsubcategory")).toString().trimmed();
            if (third.isEmpty())
                continue;
            const QString key = category.toLower() + QStringLiteral("||") + sub.toLower();
            const QVariant parent = subIds.contains(key) ? QVariant(subIds.value(key)) : QVariant();
            handle.insert(insertSql, { third, parent, QVariant(), position, IsoDateTime::nowText() });
        }
    } catch (const std::exception& error) {
        // A partial tree stays; the categories can be edited by hand.
        kWarning("PosDatabase") << "Category tree seeded in part:" << error.what();
    }
}

void PosDatabase::_seedDefaultModifierGroupsIfEmpty(SqliteConnection& handle)
{
    if (countOf(handle, QStringLiteral("SELECT COUNT(*) as cnt FROM product_modifier_groups")) > 0)
        return;
    for (const ModifierGroup& group : ModifierGroup::defaultRestaurantPresets()) {
        // The group is written before the options that belong to it.
        insertRowMap(handle, QStringLiteral("product_modifier_groups"), group.toMap());
        for (const ProductModifier& modifier : group.modifiers) {
            // An option left over under a preset id (its group was deleted without it) is kept
            // as it is rather than failing the open.
            insertRowMap(handle, QStringLiteral("product_modifiers"), modifier.toMap(), QStringLiteral("INSERT OR IGNORE"));
        }
    }
}

void PosDatabase::_seedDefaultFloorsAndTablesIfEmpty(SqliteConnection& handle)
{
    if (countOf(handle, QStringLiteral("SELECT COUNT(*) as cnt FROM floors")) >= 1)
        return;
    // Each floor is inserted before its tables, whose floor_id refers to it.
    insertFloor(handle, "floor_main", "Salle Principale", 0, "#10B981");
    insertTables(handle, "floor_main");
    insertFloor(handle, "floor_terrasse", "Terrasse Extérieure", 1, "#3B82F6");
    insertTables(handle, "floor_terrasse");
}
