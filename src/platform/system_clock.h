#pragma once

#include "clock.h"

#include <QObject>
#include <functional>

// The system's local time and regional settings. The locale is read at start and read
// again whenever the system announces a change of its settings (QEvent::LocaleChange).
class SystemClock : public QObject, public Clock {
    Q_OBJECT
public:
    // systemLocale reads the system's regional settings; tests give their own.
    explicit SystemClock(std::function<QLocale()> systemLocale = &QLocale::system);

    QDateTime now() const override;
    qint64 nowMSecsSinceEpoch() const override;
    QLocale locale() const override { return m_locale; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QLocale()> m_systemLocale;
    QLocale m_locale;
};
