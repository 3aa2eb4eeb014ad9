#include "clock_face.h"

#include "clock.h"
#include "core_services.h"

namespace {

// The texts change a few milliseconds after the system clock's second does.
constexpr int phaseMs = 10;
constexpr quint32 intervalMs = 1000;

} // namespace

ClockFace::ClockFace(const CoreServices& services)
    : m_clock(services.clock)
    , m_locale(services.clock.locale())
    , m_timer(
          services.timers, services.events, [this] { tick(); }, true, intervalMs)
{
    m_timer.alignTo(services.clock, phaseMs);
}

QString ClockFace::todayText() const
{
    return shortDateText(m_clock.locale(), m_clock.now().date());
}

void ClockFace::tick()
{
    // One reading for both texts: two could straddle midnight and show a moment a whole day
    // ahead (23:59:59 with the next day's date), which the time switch would take as a
    // clock step.
    const QLocale locale = m_clock.locale();
    const QDateTime now = m_clock.now();
    if (locale != m_locale) {
        m_locale = locale;
        emit localeChanged(locale);
    }
    m_time = longTimeText(locale, now.time());
    emit timeChanged(m_time);
    const QString date = shortDateText(locale, now.date());
    if (date != m_date) {
        m_date = date;
        emit dateChanged(date);
    }
}
