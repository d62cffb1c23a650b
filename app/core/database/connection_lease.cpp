/*
 * Gives a borrowed connection back to the PosDatabase that lent it when the lease dies, together
 * with its generation, its reader flag and the thread that took it.
 */
#include "core/database/connection_lease.h"

#include <QString>

#include "core/database/pos_database.h"

ConnectionLease::ConnectionLease(PosDatabase& owner, SqliteConnection* connection, quint64 generation, bool reader) noexcept
    : _owner(&owner)
    , _connection(connection)
    , _generation(generation)
    , _reader(reader)
    , _thread(std::this_thread::get_id())
{
}

ConnectionLease::ConnectionLease(ConnectionLease&& other) noexcept
    : _owner(other._owner)
    , _connection(other._connection)
    , _generation(other._generation)
    , _reader(other._reader)
    , _thread(other._thread)
{
    // With a null owner the moved-from lease's destructor skips giveBack, so one loan is returned
    // once.
    other._owner = nullptr;
    other._connection = nullptr;
}

ConnectionLease::~ConnectionLease()
{
    if (_owner)
        _owner->giveBack(_connection, _generation, _reader, _thread);
}

DatabaseBusyException::DatabaseBusyException(const QString& message)
    : std::runtime_error(message.toStdString())
{
}
