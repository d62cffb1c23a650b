#pragma once

#include <QString>

class QTcpSocket;

// The end of a one-way write to a device over TCP (a printer, a serial-to-TCP bridge). The system
// takes the bytes as soon as they are written, so a device that accepts and then hangs up or
// resets without reading them would count as served: the write is done only once our half of the
// connection is closed and the device's own close awaited, as a device reads to the end of what
// it was sent before it hangs up.
namespace TcpPeerClose {

// Empty when the device took the bytes (it closed after our end, or still holds the line open
// when `graceMs` passes); else why it did not: `hungUp` when it closed before our end, or the
// system's reason for a reset.
QString await(QTcpSocket& socket, int graceMs, const QString& hungUp);

}
