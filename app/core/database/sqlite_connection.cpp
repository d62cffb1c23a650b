/*
 * Wraps the SQLite C API so that statements, transactions and the connection clean up after
 * themselves and report failures as SqliteError. execute, query, scalar, insert and update share
 * one path: prepare takes a statement from the cache or compiles it, bindAll fills it, step runs
 * it, and the Statement destructor hands it back through release. Statement and Transaction hold
 * the connection's recursive mutex while they live, so one thread can nest them while others wait.
 * The connection must outlive both, because they keep a pointer or reference to it.
 */
#include "core/database/sqlite_connection.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>

#include "utils/log.h"

// The message is stored as UTF-8, so a reader of what() has to decode it with QString::fromUtf8 to
// keep accented text intact.
SqliteError::SqliteError(int code, const QString& message)
    : std::runtime_error(message.toStdString())
    , _code(code)
{
}

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(SqliteConnection& connection, sqlite3_stmt* statement, bool cached)
    : _connection(&connection)
    , _statement(statement)
    , _cached(cached)
    , _lock(connection._mutex)
{
}

// The lock moves along with the statement, so the mutex stays held without a gap when prepare's
// result changes owner.
Statement::Statement(Statement&& other) noexcept
    : _connection(other._connection)
    , _statement(other._statement)
    , _cached(other._cached)
    , _lock(std::move(other._lock))
{
    // The source must forget the statement, or both destructors would release it and the second
    // could reset one already handed out again.
    other._statement = nullptr;
}

Statement::~Statement()
{
    // The body runs before the members are destroyed, so the lock is still held while the
    // statement goes back to the cache.
    if (_statement)
        _connection->release(_statement);
}

void Statement::bind(int index, const QVariant& value)
{
    const int position = index + 1;
    int rc = SQLITE_OK;
    // Under Qt 6 a null QString inside a QVariant is not itself null: it misses this branch and is
    // bound as empty text. To store SQL NULL, pass an invalid QVariant.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(_statement, position);
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(_statement, position, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(_statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(_statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the local array is
            // gone before the statement is stepped.
            rc = sqlite3_bind_blob64(_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        // Types without a case of their own, such as QDateTime, are stored as whatever text
        // QVariant::toString gives. One that has no string form ends up as empty text.
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text64(_statement, position, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        _connection->fail(rc);
}

void Statement::bindAll(const QVariantList& values)
{
    // Too many values fail with SQLITE_RANGE and throw. With too few, the remaining parameters
    // read as NULL, as release clears the old bindings before a cached statement is reused.
    for (int i = 0; i < values.size(); ++i)
        bind(i, values.at(i));
}

bool Statement::step()
{
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The reset ends the failed run before the exception leaves, so the statement no longer holds
    // up the connection. SQLite keeps the error of that run, which fail then reads.
    sqlite3_reset(_statement);
    _connection->fail(rc);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(_statement);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(_statement, column));
}

const char* Statement::columnNameUtf8(int column) const
{
    return sqlite3_column_name(_statement, column);
}

QVariant Statement::value(int column) const
{
    // The choice follows the type stored in this row, not the declared column type, so one column
    // can give different QVariant types from row to row. A bool bound as true comes back as the
    // integer 1.
    switch (sqlite3_column_type(_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(_statement, column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(_statement, column);
        // A zero-length blob comes back as a null pointer, which QByteArray accepts and turns into
        // an empty array.
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(_statement, column)));
    }
    default:
        return QVariant();
    }
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(_statement, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(_statement, column);
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    // The text pointer is fetched before the byte count because sqlite3_column_text may convert
    // the value, and the count must describe the converted form. SQL NULL gives a null QString.
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(_statement, column)) : QString();
}

QByteArrayView Statement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return data ? QByteArrayView(data, sqlite3_column_bytes(_statement, column)) : QByteArrayView();
}

bool Statement::isNull(int column) const
{
    // Ask for the type before reading the column as text: once SQLite has converted a value, the
    // type it reports for that column is undefined.
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

Statement::Type Statement::type(int column) const
{
    switch (sqlite3_column_type(_statement, column)) {
    case SQLITE_INTEGER:
        return Type::Integer;
    case SQLITE_FLOAT:
        return Type::Real;
    case SQLITE_TEXT:
        return Type::Text;
    case SQLITE_BLOB:
        return Type::Blob;
    default:
        return Type::Null;
    }
}

QVariantMap Statement::row() const
{
    // The map is keyed by column name, so the select order is lost, and of two columns with the
    // same name, as in a join, the later one wins.
    QVariantMap map;
    const int count = columnCount();
    for (int i = 0; i < count; ++i)
        map.insert(columnName(i), value(i));
    return map;
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(SqliteConnection& connection, Mode mode)
    : _connection(connection)
    , _lock(connection._mutex)
{
    // The depth decides the form: at 0 a real BEGIN runs with the chosen mode, above 0 a savepoint
    // such as sp_1 is set and the mode is ignored. The counter keeps rising, so nested names do
    // not collide.
    if (_connection._transactionDepth > 0) {
        _savepoint = QStringLiteral("sp_%1").arg(++_connection._savepointCounter);
        _connection.execute(QStringLiteral("SAVEPOINT ") + _savepoint);
    } else {
        switch (mode) {
        case Mode::Deferred:
            _connection.execute(QStringLiteral("BEGIN"));
            break;
        case Mode::Immediate:
            _connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
            break;
        case Mode::Exclusive:
            _connection.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            break;
        }
    }
    // Raised only once the BEGIN or SAVEPOINT has succeeded. If that throws, the destructor does
    // not run and nothing would lower the depth again.
    ++_connection._transactionDepth;
}

Transaction::~Transaction()
{
    if (!_done) {
        try {
            rollback();
        } catch (const std::exception& error) {
            // Nothing more can be done while unwinding than to say so: SQLite ends a
            // transaction whose rollback failed by itself when the connection closes.
            kWarning("SqliteConnection") << "Rollback failed:" << error.what();
        }
    }
}

void Transaction::commit()
{
    if (_done)
        return;
    if (_savepoint.isEmpty())
        _connection.execute(QStringLiteral("COMMIT"));
    else
        _connection.execute(QStringLiteral("RELEASE SAVEPOINT ") + _savepoint);
    // Set after the statement has succeeded, so when COMMIT throws, for instance on a busy
    // database, the destructor still rolls back.
    _done = true;
    --_connection._transactionDepth;
}

void Transaction::rollback()
{
    if (_done)
        return;
    // Marked as done before any SQL runs, so a rollback that throws is not tried again by the
    // destructor and the depth is lowered once.
    _done = true;
    --_connection._transactionDepth;
    if (_savepoint.isEmpty()) {
        // SQLite ends a transaction by itself after some errors, such as a full disk. Autocommit
        // is then back on, and a ROLLBACK would fail for want of a transaction.
        if (!sqlite3_get_autocommit(_connection._db))
            _connection.execute(QStringLiteral("ROLLBACK"));
    } else {
        _connection.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + _savepoint);
        // ROLLBACK TO undoes the changes but leaves the savepoint on SQLite's stack; the RELEASE
        // takes it off.
        _connection.execute(QStringLiteral("RELEASE SAVEPOINT ") + _savepoint);
    }
}

// ---------------------------------------------------------------------------------------------
// SqliteConnection

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path, OpenMode mode)
{
    sqlite3* db = nullptr;
    // Every call on a connection already holds its own lock (a Statement or a Transaction keeps
    // it for its whole life), so SQLite's per-call lock is dropped: it was taken and released
    // again for every value read from every row.
    const int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied before the close because it belongs to the handle. SQLite usually
        // returns a handle even when opening fails, and it must be closed; with no handle, the
        // text comes from the code alone.
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw SqliteError(rc, message);
    }
    // From here on errors carry the detailed code: a broken UNIQUE constraint reports 2067 rather
    // than the general 19, and 2067 & 0xFF gives 19 back.
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, path));
}

SqliteConnection::SqliteConnection(sqlite3* db, const QString& path)
    : _db(db)
    , _path(path)
{
}

SqliteConnection::~SqliteConnection()
{
    for (sqlite3_stmt* statement : std::as_const(_cache))
        sqlite3_finalize(statement);
    sqlite3_close_v2(_db);
}

void SqliteConnection::fail(int code) const
{
    // sqlite3_errmsg describes the latest failed call on the connection, so call this before
    // making another one.
    throw SqliteError(code, QString::fromUtf8(sqlite3_errmsg(_db)));
}

Statement SqliteConnection::prepare(const QString& sql)
{
    std::lock_guard<QRecursiveMutex> guard(_mutex);
    sqlite3_stmt* cached = _cache.value(sql, nullptr);
    // A cached statement still in use, as when the same SQL runs again inside a loop over its
    // rows, must not be reset under its first user. The second caller gets a separately compiled
    // one.
    if (cached && !_inUse.value(cached)) {
        _inUse[cached] = true;
        return Statement(*this, cached, true);
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(_db, utf8.constData(), int(utf8.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(rc);
    }
    // SQLite reports success without a statement for blank text or a lone comment, so that case
    // needs its own error.
    if (!statement)
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("empty statement"));
    // Statements that change the schema run once; keeping them would only hold memory.
    const QString head = sql.trimmed().left(6).toUpper();
    // The test compares six characters: "DROP T" covers DROP TABLE and DROP TRIGGER, "DROP I"
    // covers DROP INDEX. The !cached part keeps a second copy from replacing the busy entry under
    // the same key.
    const bool cacheable = !cached && head != QLatin1String("CREATE") && head != QLatin1String("ALTER ")
        && head != QLatin1String("DROP T") && head != QLatin1String("DROP I");
    if (cacheable) {
        _cache.insert(sql, statement);
        _inUse[statement] = true;
        return Statement(*this, statement, true);
    }
    return Statement(*this, statement, false);
}

void SqliteConnection::release(sqlite3_stmt* statement)
{
    std::lock_guard<QRecursiveMutex> guard(_mutex);
    // Presence in _inUse marks a statement as owned by the cache, which keeps it for reuse; others
    // are finalized here.
    if (_inUse.contains(statement)) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        _inUse[statement] = false;
    } else {
        sqlite3_finalize(statement);
    }
}

void SqliteConnection::execute(const QString& sql, const QVariantList& args)
{
    Statement statement = prepare(sql);
    statement.bindAll(args);
    while (statement.step()) {
    }
}

QList<QVariantMap> SqliteConnection::query(const QString& sql, const QVariantList& args)
{
    Statement statement = prepare(sql);
    statement.bindAll(args);
    QList<QVariantMap> rows;
    while (statement.step())
        rows.append(statement.row());
    return rows;
}

QVariant SqliteConnection::scalar(const QString& sql, const QVariantList& args)
{
    Statement statement = prepare(sql);
    statement.bindAll(args);
    if (!statement.step())
        return QVariant();
    // The value is copied out before stepping on, which ends the row. The remaining rows are then
    // run through so that the statement completes.
    QVariant value = statement.value(0);
    while (statement.step()) {
    }
    return value;
}

qint64 SqliteConnection::insert(const QString& sql, const QVariantList& args)
{
    Statement statement = prepare(sql);
    statement.bindAll(args);
    while (statement.step()) {
    }
    // SQLite keeps one last row id per connection. The Statement still holds the lock here, so
    // another thread cannot insert in between and change it.
    return sqlite3_last_insert_rowid(_db);
}

int SqliteConnection::update(const QString& sql, const QVariantList& args)
{
    Statement statement = prepare(sql);
    statement.bindAll(args);
    while (statement.step()) {
    }
    // Counts the rows the statement matched, including those whose values stayed the same, but not
    // rows changed by triggers.
    return sqlite3_changes(_db);
}

QString SqliteConnection::quoteIdentifier(const QString& identifier)
{
    QString quoted = identifier;
    // Inner quotes are doubled, as SQL requires: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QSet<QString> SqliteConnection::columnNames(const QString& table)
{
    QSet<QString> columns;
    for (const QVariantMap& row : query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)))) {
        const QString name = row.value(QStringLiteral("name")).toString().trimmed();
        if (!name.isEmpty())
            columns.insert(name);
    }
    return columns;
}
