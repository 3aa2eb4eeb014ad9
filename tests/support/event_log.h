#pragma once

#include <QStringList>
#include <functional>

// A readable timeline of what the fakes saw, one line per event, each stamped with the
// virtual time: "t=1000 cue Sounds\A1Start.wav". A test compares the whole log at once.
class EventLog {
public:
    explicit EventLog(std::function<qint64()> now = {})
        : m_now(std::move(now))
    {
    }

    void add(const QString& line)
    {
        if (!enabled)
            return;
        m_lines.append(m_now ? QStringLiteral("t=%1 %2").arg(m_now()).arg(line) : line);
    }
    const QStringList& lines() const { return m_lines; }
    // Lines containing the given text, in order.
    QStringList filtered(const QString& text) const { return m_lines.filter(text); }
    // The other lines, in order.
    QStringList without(const QString& text) const
    {
        QStringList lines;
        for (const QString& line : m_lines)
            if (!line.contains(text))
                lines << line;
        return lines;
    }
    void clear() { m_lines.clear(); }

    // A long run switches the log off so it does not grow without end.
    bool enabled = true;

private:
    std::function<qint64()> m_now;
    QStringList m_lines;
};
