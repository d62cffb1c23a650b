#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "core/database/pos_database.h"

// The catalogue of a large shop, written in one statement: article i has the reference
// "REF-<i>", the barcode "611" + i on ten digits, twelve categories and 34 subcategories.
namespace LargeCatalogue {

inline QString barcodeOf(qint64 i)
{
    return QStringLiteral("611%1").arg(i, 10, 10, QLatin1Char('0'));
}

inline void fill(PosDatabase& database, int count)
{
    const ConnectionLease connLease = database.writer();
    SqliteConnection& conn = *connLease;
    conn.execute(QStringLiteral("DELETE FROM products"));
    Transaction transaction(conn);
    conn.execute(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                     "INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                     "is_service, category, subcategory, image_path, kitchen_station) "
                     "SELECT i, 'REF-' || i, 'Article numéro ' || i || ' du catalogue', printf('611%010d', i), 12.0 + (i % 90), "
                     "10.0 + (i % 90), 20.0, 6.5, i % 50, 0, 'Catégorie ' || (i % 12), 'Sous-catégorie ' || (i % 34), "
                     "NULL, 'none' FROM n"),
        { count });
    transaction.commit();
}

// A temporary folder removed when the program ends, for the holders a benchmark never destroys
// (their databases and workers stay up to the end, where tearing them down after the
// application object is gone is not safe): the folder goes even though its holder does not, so
// a run leaves no database of 100,000 articles behind.
inline QString folderRemovedAtExit()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> folders; // destroyed at exit, removing each
    folders.push_back(std::make_unique<QTemporaryDir>());
    return folders.back()->path();
}

// One filled database file in a temporary folder, made once per benchmark program.
struct File {
    QString path = folderRemovedAtExit() + QStringLiteral("/bench.db");

    explicit File(int count)
    {
        PosDatabase db(path);
        fill(db, count);
    }

    static File& shared(int count)
    {
        static File* instance = new File(count);
        return *instance;
    }
};

} // namespace LargeCatalogue
