/*
 * Gives tests a way to call single schema and migration steps of PosDatabase, each function
 * passing its arguments straight to the member of the same name. It holds no state: the caller
 * supplies the database object and, for the steps that work on one, the connection, and must keep
 * both alive during the call. The functions add no order of their own, so a test that runs one
 * step has to prepare whatever tables or rows that step expects.
 */
#pragma once

#include <QList>
#include <QString>

#include <utility>

#include "core/database/pos_database.h"

// The schema's steps one by one, for the tests that check each of them on a connection of
// their own; the application reaches them only through opening a file.
struct PosDatabaseTestAccess {
    static void _createCategoriesTableIfNotExists(PosDatabase& db, SqliteConnection& h) { db._createCategoriesTableIfNotExists(h); }
    static void _createUsersTableIfNotExists(PosDatabase& db, SqliteConnection& h) { db._createUsersTableIfNotExists(h); }
    static void _createSyncQueueTableIfNotExists(PosDatabase& db, SqliteConnection& h) { db._createSyncQueueTableIfNotExists(h); }
    static void _createWarehousesTableIfNotExists(PosDatabase& db, SqliteConnection& h) { db._createWarehousesTableIfNotExists(h); }
    static void _createRestaurantTablesIfNotExists(PosDatabase& db, SqliteConnection& h) { db._createRestaurantTablesIfNotExists(h); }
    static void _createAutoPartsTablesIfNotExists(PosDatabase& db, SqliteConnection& h) { db._createAutoPartsTablesIfNotExists(h); }
    static void _createWave3TablesIfNotExists(PosDatabase& db, SqliteConnection& h) { db._createWave3TablesIfNotExists(h); }
    static void _createProductionTablesIfNotExists(PosDatabase& db, SqliteConnection& h) { db._createProductionTablesIfNotExists(h); }
    static void _seedCategoriesFromProductsIfEmpty(PosDatabase& db, SqliteConnection& h) { db._seedCategoriesFromProductsIfEmpty(h); }
    static void _seedAndMigrateRealEanAndSubcategories(PosDatabase& db, SqliteConnection& h) { db._seedAndMigrateRealEanAndSubcategories(h); }
    static void _migrateExistingBarcodesAndSubcategoriesOnly(PosDatabase& db, SqliteConnection& h)
    {
        db._migrateExistingBarcodesAndSubcategoriesOnly(h);
    }
    // The member's bool is handed back unchanged, so a test can check it as well as the table.
    static bool _ensureTableColumns(PosDatabase& db, SqliteConnection& h, const QString& table,
        const QList<std::pair<QString, QString>>& columns)
    {
        return db._ensureTableColumns(h, table, columns);
    }
    // strict is true unless a test says otherwise. This default belongs to the wrapper, which
    // passes all four values on explicitly.
    static void _runSchemaMigrations(PosDatabase& db, SqliteConnection& h, int oldVersion, int newVersion, bool strict = true)
    {
        db._runSchemaMigrations(h, oldVersion, newVersion, strict);
    }
    static void _migrateLegacyStoredPaths(PosDatabase& db, SqliteConnection& h) { db._migrateLegacyStoredPaths(h); }
    // Calls a static member, hence neither a database nor a connection.
    static void _migrateLegacyMacOsPreferences() { PosDatabase::_migrateLegacyMacOsPreferences(); }
    static QString _resolveEffectiveDbFileName(PosDatabase& db, const QString& fileName) { return db._resolveEffectiveDbFileName(fileName); }
};
