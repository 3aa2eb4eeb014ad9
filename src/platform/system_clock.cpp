/*
 * Reads the time afresh on each call but serves the locale from a copy, which an application-wide
 * event filter renews.
 */
#include "system_clock.h"

#include <QCoreApplication>
#include <QEvent>

SystemClock::SystemClock(std::function<QLocale()> systemLocale)
    : m_systemLocale(std::move(systemLocale))
    , m_locale(m_systemLocale())
{
    // Without an application object at this point, the locale stays as first read.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::nowMSecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool SystemClock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        m_locale = m_systemLocale();
    // The base class returns false, so the event still reaches its receiver.
    return QObject::eventFilter(watched, event);
}
