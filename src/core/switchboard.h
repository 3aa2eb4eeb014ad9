#pragma once

#include "exit_choice.h"
#include "remembers_settings.h"
#include "timer.h"

#include <QObject>
#include <QString>
#include <optional>

class CueRequests;
class CycleEngine;
class EventBoundary;
class OutputAddress;
class Outputs;
class Port;
class Questions;
class TimeSwitch;
class TimerEngine;
struct CoreServices;

// The switching of the outputs as a whole: one output by hand, all on, all off, the refresh
// cycle that writes the output byte to the port, the two modes that start and stop automatic
// control and the time switch, and the end of the run with the outputs cleared or kept.
//
// The refresh cycle writes the byte every refresh interval and then converts the interval
// text anew, so a new text takes effect from the next tick and a text that is no number loses
// nothing but the interval change. The interval text is kept exactly as typed. A relay
// board's writer keeps the board right by itself, so on a board the cycle rests once a write
// got through, and a change of the outputs is written right after the handler that made it.
//
// A mode switched on or off asks for its cue, starts or stops its engine and announces the
// change, also when starting failed part-way (the mode is on, as its switch shows).
class Switchboard : public QObject, public RemembersSettings {
    Q_OBJECT
public:
    Switchboard(const CoreServices& services, Port& port, Outputs& outputs, CycleEngine& cycles,
                TimeSwitch& timeSwitch, CueRequests& cues, Questions& questions);
    ~Switchboard() override;

    // The start of the run: the address comes into use and its outputs are cleared.
    void start(const OutputAddress& address);

    // One output by hand (or by command): toggled, with its cue.
    void toggle(int output);
    // All outputs on, then written at once.
    void allOn();
    // The port cleared first, then all outputs off: a bad address leaves them as they are.
    void allOff();
    // The outputs written now, as a command writes them (a refusal throws every time), for a
    // caller that wants its switching on the port at once rather than at the next tick.
    void writeOutputs();

    const QString& refreshIntervalText() const { return m_refreshIntervalText; }
    void setRefreshIntervalText(const QString& text);
    // The text is confirmed: converted now (a text that is no number fails and changes
    // nothing) and taken at once, which also restarts a cycle that an interval of 0 stopped.
    void confirmRefreshInterval();
    // The refresh cycle's timer ("Timer1" of the main window).
    Timer& refreshTimer() { return m_refresh; }

    // "Automatischesteuerung" and "Zeitsteuerung".
    bool automaticControl() const { return m_automaticControl; }
    void setAutomaticControl(bool on);
    bool timeControl() const { return m_timeControl; }
    void setTimeControl(bool on);

    // The modes as a configuration read anew gives them, with nothing switched at this moment:
    // automatic control takes the cycles' rows afresh (CycleEngine::resume()), the time switch
    // re-arms the selected outputs' start watchers from now. No cue is asked for.
    void takeModes(bool automaticControl, bool timeControl);

    // The exit commands: the warning cue, then the question. Unless it is answered No, or the
    // run ended while it was asked, the outputs are cleared if so chosen; returns whether the
    // run is to end.
    bool confirmExit(ExitChoice choice);
    // The end without a question, as a program without windows ends.
    void finish(ExitChoice choice);
    // The run ends: no tick runs after this, so nothing is written any more.
    void end();
    bool hasEnded() const { return m_ended; }

    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;

signals:
    void automaticControlChanged(bool on);
    void timeControlChanged(bool on);
    void refreshIntervalTextChanged(const QString& text);
    // How the relay board in use fares: it has a fault, the fault is over, or no board is in
    // use any more. board: "Relaiskarte hid:ABCDE", or empty when none is in use; fault: what
    // is wrong with it now, in the words of its error.
    void boardStateChanged(const QString& board, const std::optional<QString>& fault);

private:
    void refreshTick();
    void wakeRefresh();
    void applyRefreshInterval();
    void clearOutputs();
    // Sets the flag, runs what switching it does and announces it, also when that fails.
    void switchMode(bool& mode, bool on, void (Switchboard::*changed)(bool),
                    const std::function<void()>& run);

    Port& m_port;
    Outputs& m_outputs;
    CycleEngine& m_cycles;
    TimeSwitch& m_timeSwitch;
    CueRequests& m_cues;
    Questions& m_questions;
    TimerEngine& m_timers;
    EventBoundary& m_events;
    QString m_refreshIntervalText;
    Timer m_refresh;
    bool m_automaticControl = false;
    bool m_timeControl = false;
    bool m_ended = false;
    bool m_boardWriteDue = false;
};
