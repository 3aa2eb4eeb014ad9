#pragma once

#include "clock.h"

#include <QObject>

// The system's local time and regional settings. The locale is read at start and read
// again whenever the system announces a change of its settings.
class SystemClock : public QObject, public Clock {
    Q_OBJECT
public:
    SystemClock();

    QDateTime now() const override;
    qint64 nowMSecsSinceEpoch() const override;
    QLocale locale() const override { return m_locale; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLocale m_locale;
};
