#pragma once

#include <QList>
#include <QRecursiveMutex>
#include <QSet>
#include <QtGlobal>

#include <mutex>

class SqliteConnection;

// Notes the id of every products row that statements on one connection insert, update or
// delete while it lives, so that a write can announce exactly the products it touched.
//
// It follows SQLite's update hook, which does not see rows removed by a DELETE without WHERE
// (the truncate optimisation) nor rows that an ON CONFLICT REPLACE removed: use it only around
// writes that change products by key (sales, refunds, stock moves), never around bulk work.
// Rows of a transaction rolled back stay noted; re-reading an unchanged product is harmless.
//
// Holds the connection's lock for its whole life, as a Transaction does, so that only the
// statements of its own thread are noted; recorders of one thread nest (an inner one passes
// what it notes to the outer one).
class ProductRowRecorder {
public:
    explicit ProductRowRecorder(SqliteConnection& connection);
    ProductRowRecorder(const ProductRowRecorder&) = delete;
    ProductRowRecorder& operator=(const ProductRowRecorder&) = delete;
    ~ProductRowRecorder();

    QList<qint64> productIds() const { return QList<qint64>(_ids.cbegin(), _ids.cend()); }
    void note(qint64 productId);

private:
    SqliteConnection& _connection;
    std::unique_lock<QRecursiveMutex> _lock;
    ProductRowRecorder* _outer = nullptr;
    QSet<qint64> _ids;
};
