#include "core/hardware/scale_service.h"

#include <QDeadlineTimer>
#include <QIODevice>

#include <algorithm>

#include "core/hardware/serial_port_bridge.h"

// The exchange of a weight reading, on a worker thread. It does not stop at the first line end
// as the bridge's exchange does: a scale that streams its weight without pause is met in the
// middle of a line, and the tail of "+  1.250kg" reads as 250 kg.

namespace {

using Error = SerialExchangeResult::Error;

// Splits what the scale sends into frames, each ended by a line end or by a pause, and keeps
// only those whose start was heard. The line is out of step when listening begins: bytes that
// come before it has been quiet for a pause belong to a frame already under way, and are
// dropped up to that frame's end. A frame that grows past the bridge's reply limit without an
// end is noise, dropped the same way.
class FrameReader {
public:
    void take(const QByteArray& chunk)
    {
        _heardAnything = _heardAnything || !chunk.isEmpty();
        for (char byte : chunk) {
            if (byte == '\r' || byte == '\n') {
                endFrame();
                continue;
            }
            _current += byte;
            if (_current.size() >= SerialPortBridge::kMaxReplyBytes) {
                _current.clear();
                _inStep = false;
            }
        }
    }

    // The line has been quiet for a pause: a frame under way has ended, and whatever comes
    // next begins a frame.
    void pause()
    {
        if (_current.isEmpty())
            _inStep = true;
        else
            endFrame();
    }

    // The peer hung up: the frame under way ends with it.
    void close()
    {
        if (!_current.isEmpty())
            endFrame();
    }

    bool inStep() const { return _inStep; }
    bool heardAnything() const { return _heardAnything; }
    const std::optional<QByteArray>& frame() const { return _frame; }

private:
    void endFrame()
    {
        if (_inStep && !_current.trimmed().isEmpty())
            _frame = _current; // a later whole frame in the same chunk is the newer weight
        _current.clear();
        _inStep = true;
    }

    QByteArray _current;
    std::optional<QByteArray> _frame;
    bool _inStep = false;
    bool _heardAnything = false;
};

// Listens for a whole frame. The request goes out once the line is in step, so that a scale
// that answers it is heard from the start of its answer; a scale that streams takes no notice.
SerialExchangeResult readFrame(SerialPortBridge::Line& line, const QByteArray& request, int timeoutMs)
{
    const auto incomplete = [&] {
        return SerialExchangeResult::failure(Error::timeout, QStringLiteral("Aucune trame complète reçue depuis ") + line.name());
    };
    QIODevice& device = line.device();
    FrameReader reader;
    bool requested = false;
    const QDeadlineTimer deadline(timeoutMs);
    QDeadlineTimer quiet(SerialPortBridge::kSilenceMs);
    const auto step = [&]() -> std::optional<SerialExchangeResult> {
        if (reader.frame())
            return SerialExchangeResult::success(*reader.frame());
        if (reader.inStep() && !requested) {
            requested = true;
            if (!request.isEmpty() && !line.write(request, timeoutMs))
                return SerialExchangeResult::failure(Error::file, line.writeFailure());
        }
        return std::nullopt;
    };
    while (true) {
        if (device.bytesAvailable() > 0) {
            reader.take(device.readAll());
            quiet = QDeadlineTimer(SerialPortBridge::kSilenceMs);
            if (std::optional<SerialExchangeResult> result = step())
                return *result;
            continue;
        }
        if (quiet.hasExpired()) {
            reader.pause();
            quiet = QDeadlineTimer(QDeadlineTimer::Forever);
            if (std::optional<SerialExchangeResult> result = step())
                return *result;
        }
        if (deadline.hasExpired())
            return reader.heardAnything() ? incomplete() : SerialExchangeResult::failure(Error::timeout, line.silenceMessage());
        const qint64 waitMs = std::min(deadline.remainingTime(), quiet.isForever() ? deadline.remainingTime() : quiet.remainingTime());
        if (line.waitForBytes(int(std::max<qint64>(1, waitMs))) || device.bytesAvailable() > 0)
            continue;
        if (line.peerClosed()) {
            reader.close();
            if (reader.frame())
                return SerialExchangeResult::success(*reader.frame());
            // A bridge that hangs up without a word gives the empty frame, as the bridge does.
            return reader.heardAnything() ? incomplete() : SerialExchangeResult::success({});
        }
        const QString error = line.error();
        if (!error.isEmpty())
            return SerialExchangeResult::failure(Error::connection, error);
    }
}

} // namespace

SerialExchangeResult ScaleService::readFrameBlocking(const QString& endpoint, int baudRate, const QByteArray& request, int timeoutMs)
{
    SerialPortBridge::Line line = SerialPortBridge::openLine(endpoint, baudRate, timeoutMs);
    if (!line.isOpen())
        return line.failure();
    return readFrame(line, request, timeoutMs);
}
