#pragma once

#include "event_log.h"
#include "modality.h"
#include "virtual_timer_engine.h"

#include <QDialog>
#include <QHash>
#include <functional>

// Modal showing on virtual time. The window is shown and the script for it (by object
// name) acts as the user: types, clicks, lets time pass. If the window is still open
// afterwards, virtual time runs on, tick by tick, until it closes by itself (the Info
// window does) or maxOpenMs have passed; then the user closes it with its close box.
class ScriptedModality : public Modality {
public:
    ScriptedModality(EventLog& log, VirtualTimerEngine& engine)
        : m_log(log)
        , m_engine(engine)
    {
    }

    void showModal(QDialog& window) override
    {
        m_log.add(QStringLiteral("show %1").arg(window.objectName()));
        window.show();
        if (const auto script = scripts.value(window.objectName()))
            script(window);
        const qint64 limit = m_engine.now() + maxOpenMs;
        while (window.isVisible() && m_engine.fireNext(limit)) {
        }
        if (window.isVisible()) {
            m_engine.advanceTo(limit);
            window.close();
        }
        m_log.add(QStringLiteral("hidden %1").arg(window.objectName()));
    }

    QHash<QString, std::function<void(QDialog&)>> scripts;
    qint64 maxOpenMs = 0;

private:
    EventLog& m_log;
    VirtualTimerEngine& m_engine;
};
