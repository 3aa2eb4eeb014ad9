#pragma once

#include "event_log.h"
#include "port_device.h"
#include "port_refused.h"

#include <QList>
#include <cerrno>
#include <functional>
#include <map>

// A port that records every write. Each change of a port's byte goes into the shared log
// ("port 888 = 4"); all writes, changed or not, are kept in writes(). It can be told to
// refuse writes as a system without permission does, or to take a detour.
class RecordingPortDevice : public PortDevice {
public:
    struct Write {
        qint64 time;
        quint16 port;
        quint8 value;
    };

    RecordingPortDevice(EventLog& log, std::function<qint64()> now)
        : m_log(log)
        , m_now(std::move(now))
    {
    }

    void write(quint16 port, quint8 value) override
    {
        if (onWrite)
            onWrite(port, value);
        if (refusing)
            throw PortRefused(refusal);
        const qint64 now = m_now();
        m_last = {now, port, value};
        if (keepWrites)
            m_writes.append({now, port, value});
        const auto it = m_bytes.find(port);
        if (it == m_bytes.end() || it->second != value)
            m_log.add(QStringLiteral("port %1 = %2").arg(port).arg(value));
        m_bytes[port] = value;
    }

    std::optional<PortProblem> detour(quint16) const override { return detouring; }

    const QList<Write>& writes() const { return m_writes; }
    // The last write, kept even when keepWrites is off; time -1 before the first.
    const Write& lastWrite() const { return m_last; }
    // The byte a port holds now, or -1 if it was never written.
    int byteAt(quint16 port) const
    {
        const auto it = m_bytes.find(port);
        return it == m_bytes.end() ? -1 : it->second;
    }
    void clearWrites() { m_writes.clear(); }

    bool refusing = false;
    // The cause a refusal carries: by default a device that went away.
    PortProblem refusal{QStringLiteral("/dev/parport0"), PortProblem::Step::Write, EIO};
    // Every write gets through, but another way than meant, for this reason.
    std::optional<PortProblem> detouring;
    // A long run keeps only the bytes the ports hold, not every write.
    bool keepWrites = true;
    std::function<void(quint16, quint8)> onWrite;

private:
    EventLog& m_log;
    std::function<qint64()> m_now;
    QList<Write> m_writes;
    Write m_last{-1, 0, 0};
    std::map<quint16, quint8> m_bytes;
};
