#pragma once

#include <QtGlobal>

#include <stdexcept>
#include <thread>

class PosDatabase;
class QString;
class SqliteConnection;

// A connection lent by PosDatabase for one piece of work. While any lease is out, the tenant
// switch, the restore and the close wait for it before they close the file, so the
// connection a lease points to stays open for the lease's whole life. A lease carries the
// generation of the file it was lent from (every open of a file is a new generation).
//
// Keep a lease for one operation, on one thread, and never keep the connection after the
// lease has gone: `SqliteConnection& c = *db.writer();` dangles at the end of the statement.
class ConnectionLease {
public:
    ConnectionLease(ConnectionLease&& other) noexcept;
    ConnectionLease(const ConnectionLease&) = delete;
    ConnectionLease& operator=(const ConnectionLease&) = delete;
    ConnectionLease& operator=(ConnectionLease&&) = delete;
    ~ConnectionLease();

    SqliteConnection& operator*() const noexcept { return *_connection; }
    SqliteConnection* operator->() const noexcept { return _connection; }
    SqliteConnection& connection() const noexcept { return *_connection; }
    quint64 generation() const noexcept { return _generation; }
    // True for a read-only connection of the pool; false for the writer (an in-memory file
    // has no readers, so its reads are lent the writer).
    bool isReader() const noexcept { return _reader; }

private:
    friend class PosDatabase;
    ConnectionLease(PosDatabase& owner, SqliteConnection* connection, quint64 generation, bool reader) noexcept;

    PosDatabase* _owner;
    SqliteConnection* _connection;
    quint64 _generation;
    bool _reader;
    std::thread::id _thread;
};

// No lease could be lent, or the file could not be closed, because other work kept the
// database busy past the wait limit; what() is the French message for the user.
class DatabaseBusyException : public std::runtime_error {
public:
    explicit DatabaseBusyException(const QString& message);
};
