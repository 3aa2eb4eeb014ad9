#include "switchboard.h"

#include "core_services.h"
#include "cue_requests.h"
#include "cycle_engine.h"
#include "design_refresh_interval.h"
#include "event_boundary.h"
#include "outputs.h"
#include "port.h"
#include "questions.h"
#include "settings.h"
#include "settings_keys.h"
#include "str_to_int.h"
#include "time_switch.h"
#include "timer_engine.h"

#include <QCoreApplication>

Switchboard::Switchboard(const CoreServices& services, Port& port, Outputs& outputs,
                         CycleEngine& cycles, TimeSwitch& timeSwitch, CueRequests& cues,
                         Questions& questions)
    : m_port(port)
    , m_outputs(outputs)
    , m_cycles(cycles)
    , m_timeSwitch(timeSwitch)
    , m_cues(cues)
    , m_questions(questions)
    , m_timers(services.timers)
    , m_events(services.events)
    , m_refreshIntervalText(QString::number(designRefreshIntervalMs))
    , m_refresh(
          services.timers, services.events, [this] { refreshTick(); }, true,
          designRefreshIntervalMs)
{
    // From before the start-up clear, which is the first write to a board.
    m_port.watchBoard([this](const QString& board, const std::optional<QString>& fault) {
        // A board given up for a port or another board: the refresh runs again until it has
        // written to what is now in use.
        m_refresh.setEnabled(true);
        emit boardStateChanged(board, fault);
    });
    // Every output that changes says so, also while all are set at once.
    connect(&m_outputs, &Outputs::changed, this, &Switchboard::wakeRefresh);
}

Switchboard::~Switchboard()
{
    m_port.watchBoard({});
}

void Switchboard::start(const OutputAddress& address)
{
    m_port.setAddress(address);
    m_port.clear();
}

void Switchboard::toggle(int output)
{
    m_outputs.toggle(output);
}

void Switchboard::allOn()
{
    m_outputs.setAll(true);
    writeOutputs();
}

void Switchboard::writeOutputs()
{
    m_port.write(m_outputs.byte());
}

void Switchboard::allOff()
{
    clearOutputs();
}

void Switchboard::clearOutputs()
{
    m_port.clear();
    // The states follow the port, so that whoever watches them sees the outputs go off.
    m_outputs.setAll(false);
}

void Switchboard::setRefreshIntervalText(const QString& text)
{
    if (text == m_refreshIntervalText)
        return;
    m_refreshIntervalText = text;
    emit refreshIntervalTextChanged(text);
}

void Switchboard::confirmRefreshInterval()
{
    applyRefreshInterval();
}

void Switchboard::refreshTick()
{
    m_port.write(m_outputs.byte(), Port::Caller::Refresh);
    // A relay board's writer has the state now and keeps the board right on its own timer, so
    // the cycle rests until an output changes instead of waking the machine a hundred times a
    // second for nothing. A write that threw (no board found yet) leaves it running to try
    // again at the next tick.
    if (m_port.address().isBoard())
        m_refresh.setEnabled(false);
    // After the write: a new interval takes effect from the next tick, and a text that is no
    // number loses nothing but the interval change.
    applyRefreshInterval();
}

void Switchboard::wakeRefresh()
{
    // A port is written by the running cycle; it runs again after a board is given up.
    if (!m_port.address().isBoard()) {
        m_refresh.setEnabled(true);
        return;
    }
    // On a board, one write right after the handler that changed the outputs, so that all it
    // changed goes out together and at once rather than up to an interval later.
    if (m_boardWriteDue || m_ended)
        return;
    m_boardWriteDue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_boardWriteDue = false;
            if (m_ended)
                return;
            // Left running when the write fails, to try again at every tick as on a port.
            m_refresh.setEnabled(true);
            if (m_refresh.running())
                m_events.run([this] { refreshTick(); });
        },
        Qt::QueuedConnection);
}

void Switchboard::applyRefreshInterval()
{
    m_refresh.setInterval(quint32(StrToInt(m_refreshIntervalText)));
}

void Switchboard::switchMode(bool& mode, bool on, void (Switchboard::*changed)(bool),
                             const std::function<void()>& run)
{
    if (mode == on)
        return;
    mode = on;
    try {
        run();
    } catch (...) {
        emit(this->*changed)(on);
        throw;
    }
    emit(this->*changed)(on);
}

void Switchboard::setAutomaticControl(bool on)
{
    switchMode(m_automaticControl, on, &Switchboard::automaticControlChanged, [this, on] {
        if (on) {
            m_cues.request(QStringLiteral("Sounds\\AutoStart.wav"));
            m_cycles.start();
        } else {
            m_cues.request(QStringLiteral("Sounds\\AutoStop.wav"));
            m_cycles.stop();
        }
    });
}

void Switchboard::setTimeControl(bool on)
{
    switchMode(m_timeControl, on, &Switchboard::timeControlChanged, [this, on] {
        if (on) {
            m_cues.request(QStringLiteral("Sounds\\ZeitStart.wav"));
            m_timeSwitch.start();
        } else {
            // "Zeitstop" with a small s, as the shipped file is named and users know it.
            m_cues.request(QStringLiteral("Sounds\\Zeitstop.wav"));
            m_timeSwitch.stop();
        }
    });
}

void Switchboard::takeModes(bool automaticControl, bool timeControl)
{
    switchMode(m_automaticControl, automaticControl, &Switchboard::automaticControlChanged, [] {});
    if (automaticControl)
        m_cycles.resume();
    else
        m_cycles.stop();
    switchMode(m_timeControl, timeControl, &Switchboard::timeControlChanged, [] {});
    m_timeSwitch.stop();
    if (timeControl)
        m_timeSwitch.start();
}

bool Switchboard::confirmExit(ExitChoice choice)
{
    m_cues.request(choice == ExitChoice::ClearOutputs ? QStringLiteral("Sounds\\Achtung.wav")
                                                      : QStringLiteral("Sounds\\Achtung2.wav"));
    // "Wollwn" with its typo is kept as users see it. Only "&Nein" (or Escape) stays; "&Ja"
    // and closing the box both continue. If the run ended while the box was open (the program
    // ending on a signal), the answer counts for nothing: nothing is written after the end.
    const Answer answer =
        m_questions.confirm(QCoreApplication::translate("Switchboard", "Informationen"),
                            QCoreApplication::translate("Switchboard", "Wollwn Sie fortfahren?"));
    if (answer == Answer::No || m_ended)
        return false;
    if (choice == ExitChoice::ClearOutputs)
        clearOutputs();
    return true;
}

void Switchboard::finish(ExitChoice choice)
{
    if (choice == ExitChoice::ClearOutputs && !m_ended)
        clearOutputs();
}

void Switchboard::end()
{
    m_ended = true;
    m_timers.shutdown();
}

void Switchboard::restoreSettings(const Settings& remembered)
{
    if (const std::optional<QString> text = remembered.text(SettingsKeys::refreshInterval()))
        setRefreshIntervalText(*text);
}

void Switchboard::saveSettings(Settings& settings) const
{
    settings.setText(SettingsKeys::refreshInterval(), m_refreshIntervalText);
}
