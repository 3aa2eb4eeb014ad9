#pragma once

#include "port_device.h"

#include <chrono>
#include <functional>
#include <vector>

// Passes every write on to another device and notes the moment it was done.
class TimestampingPortDevice : public PortDevice {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit TimestampingPortDevice(PortDevice& device)
        : m_device(device)
    {
    }

    void write(quint16 port, quint8 value) override
    {
        m_device.write(port, value);
        m_writes.push_back(std::chrono::steady_clock::now());
        m_lastValue = value;
        if (afterWrite)
            afterWrite(m_writes.size());
    }

    const std::vector<TimePoint>& writes() const { return m_writes; }
    // The byte of the last write.
    quint8 lastValue() const { return m_lastValue; }
    void clear() { m_writes.clear(); }

    // Runs after each write with the number of writes noted so far.
    std::function<void(std::size_t)> afterWrite;

private:
    PortDevice& m_device;
    std::vector<TimePoint> m_writes;
    quint8 m_lastValue = 0;
};
