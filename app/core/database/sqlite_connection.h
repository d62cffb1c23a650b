#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// A failure reported by SQLite; what() carries SQLite's own message.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const QString& message);
    int code() const { return _code; }

private:
    int _code;
};

class SqliteConnection;

// One prepared statement. Values are bound by position (1-based in SQLite, 0-based here);
// every step result is checked and a failure throws SqliteError.
class Statement {
public:
    enum class Type { Integer, Real, Text, Blob, Null };

    Statement(SqliteConnection& connection, sqlite3_stmt* statement, bool cached);
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bind(int index, const QVariant& value);
    void bindAll(const QVariantList& values);
    // True while a row is available, false when the statement is done.
    bool step();

    int columnCount() const;
    QString columnName(int column) const;
    // The same name as SQLite holds it (UTF-8), without a copy; valid while the statement lives.
    const char* columnNameUtf8(int column) const;
    QVariant value(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The column's text as SQLite holds it (UTF-8), without a copy; valid until the next step.
    QByteArrayView utf8(int column) const;
    bool isNull(int column) const;
    Type type(int column) const;
    QVariantMap row() const;

private:
    SqliteConnection* _connection;
    sqlite3_stmt* _statement;
    bool _cached;
    std::unique_lock<QRecursiveMutex> _lock;
};

// RAII transaction: rolls back in its destructor unless commit() ran. The outermost one is a
// BEGIN (IMMEDIATE or EXCLUSIVE); a transaction opened inside another is a SAVEPOINT, so an
// inner failure can be undone without ending the outer work. Holds the connection's lock for
// its whole life, so other threads wait until it ends.
class Transaction {
public:
    enum class Mode { Deferred, Immediate, Exclusive };

    explicit Transaction(SqliteConnection& connection, Mode mode = Mode::Immediate);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();
    void rollback();
    bool isNested() const { return !_savepoint.isEmpty(); }

private:
    SqliteConnection& _connection;
    std::unique_lock<QRecursiveMutex> _lock;
    QString _savepoint;
    bool _done = false;
};

// The one wrapper over a SQLite connection. Every value is bound; the SQL text itself only
// ever comes from our own constants. Prepared statements are cached by their text.
// Thread safety: every call takes the connection's recursive lock, so a worker thread may use
// the same connection; a Transaction keeps the lock until it ends.
class SqliteConnection {
public:
    enum class OpenMode { ReadWriteCreate, ReadOnly };

    static std::unique_ptr<SqliteConnection> open(const QString& path, OpenMode mode = OpenMode::ReadWriteCreate);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    QString path() const { return _path; }

    // Runs one statement whose rows, if any, are dropped.
    void execute(const QString& sql, const QVariantList& args = {});
    QList<QVariantMap> query(const QString& sql, const QVariantList& args = {});
    // First value of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& args = {});
    // Runs an insert and returns the new row id.
    qint64 insert(const QString& sql, const QVariantList& args = {});
    // Runs an update or delete and returns the number of rows changed.
    int update(const QString& sql, const QVariantList& args = {});

    Statement prepare(const QString& sql);
    bool inTransaction() const { return _transactionDepth > 0; }
    QRecursiveMutex& mutex() { return _mutex; }
    sqlite3* handle() const { return _db; }

    // Quotes an identifier taken from our own constant lists (never outside text).
    static QString quoteIdentifier(const QString& identifier);
    // The column names of one of our tables; empty when the table does not exist.
    QSet<QString> columnNames(const QString& table);

private:
    friend class Statement;
    friend class Transaction;
    SqliteConnection(sqlite3* db, const QString& path);
    [[noreturn]] void fail(int code) const;
    void release(sqlite3_stmt* statement);

    sqlite3* _db;
    QString _path;
    QHash<QString, sqlite3_stmt*> _cache;
    QHash<sqlite3_stmt*, bool> _inUse;
    int _transactionDepth = 0;
    int _savepointCounter = 0;
    mutable QRecursiveMutex _mutex;
};
