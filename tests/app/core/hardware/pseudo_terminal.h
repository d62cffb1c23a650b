#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// A pseudo-terminal pair standing in for a serial device: the code under test opens the slave
// (/dev/pts/N); the fake device on the master side answers from a thread of its own.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        _master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (_master >= 0 && ::grantpt(_master) == 0 && ::unlockpt(_master) == 0)
            _slavePath = QString::fromLocal8Bit(::ptsname(_master));
        // Keeps the slave side open, so the master never sees a hang-up between two openings.
        if (!_slavePath.isEmpty())
            _keepOpen = ::open(_slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    }

    ~PseudoTerminal()
    {
        _stop = true;
        if (_device.joinable())
            _device.join();
        if (_keepOpen >= 0)
            ::close(_keepOpen);
        if (_master >= 0)
            ::close(_master);
    }

    bool isValid() const { return _master >= 0 && _keepOpen >= 0; }
    QString slavePath() const { return _slavePath; }

    // The device waits for the first bytes, then sends each chunk, `gapMs` apart; it keeps
    // reading what arrives for `listenMs` in all.
    void answer(const QList<QByteArray>& chunks, int gapMs = 0, int listenMs = 3000)
    {
        // A device answering again: the earlier answer's listening ends first.
        if (_device.joinable()) {
            _stop = true;
            _device.join();
            _stop = false;
            std::lock_guard lock(_mutex);
            _received.clear();
        }
        _device = std::thread([this, chunks, gapMs, listenMs] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(listenMs);
            bool answered = false;
            while (!_stop && std::chrono::steady_clock::now() < end) {
                pollfd fd{_master, POLLIN, 0};
                if (::poll(&fd, 1, 20) > 0 && (fd.revents & POLLIN)) {
                    char buffer[1024];
                    const ssize_t size = ::read(_master, buffer, sizeof(buffer));
                    if (size > 0) {
                        std::lock_guard lock(_mutex);
                        _received.append(buffer, int(size));
                    }
                }
                if (!answered && !received().isEmpty()) {
                    answered = true;
                    for (const QByteArray& chunk : chunks) {
                        if (_stop)
                            break;
                        if (::write(_master, chunk.constData(), size_t(chunk.size())) < 0)
                            break;
                        if (gapMs > 0)
                            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
                    }
                }
            }
        });
    }

    // Bytes the device sent while nobody listened (a scale that streams): they wait in the line,
    // raw, for whoever opens it next.
    bool sendNow(const QByteArray& bytes)
    {
        termios line{};
        if (::tcgetattr(_keepOpen, &line) != 0)
            return false;
        ::cfmakeraw(&line);
        return ::tcsetattr(_keepOpen, TCSANOW, &line) == 0
               && ::write(_master, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    }

    // The device stops reading its side: what is written to the slave then stays in the line.
    void stopAnswering()
    {
        _stop = true;
        if (_device.joinable())
            _device.join();
    }

    QByteArray received() const
    {
        std::lock_guard lock(_mutex);
        return _received;
    }

private:
    int _master = -1;
    int _keepOpen = -1;
    QString _slavePath;
    std::thread _device;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    QByteArray _received;
};
