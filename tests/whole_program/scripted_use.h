#pragma once

#include "box_answerer.h"
#include "timeline.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <array>
#include <optional>

class BrokerClient;
class Clock;
class PortWriteCounter;
class Program;
class QAction;
class QDialog;
class QLineEdit;
class RunLog;
class RunPrompts;

// About a minute of use of the whole program through its real windows, on real time: manual
// switching, every secondary window opened from the main menu, automatic control, the time
// switch, two settings that raise error boxes, saving and opening a schedule file, remote
// control on a broker (when there is one), and the exit through "Anschlüsse löschen". After
// each action it checks what the windows and the simulated port show. The fixed steps take
// about 30 s; switching rounds fill the rest of the duration.
class ScriptedUse {
public:
    // The node of remote control, when a broker is given.
    static QString remoteNode() { return QStringLiteral("scripted-run"); }

    // broker: a client on the broker at brokerPort that watches the node, or none when there
    // is no broker; remote control is then left out.
    ScriptedUse(Program& program, const Clock& clock, PortWriteCounter& counter,
                const RunPrompts& prompts, QString portFile, QString scheduleFile,
                int durationSeconds, RunLog& log, BrokerClient* broker = nullptr,
                int brokerPort = 0);

    void start();

    // Whether every step ran and the exit was confirmed with "&Ja".
    bool reachedExit() const { return m_timeline.finished() && m_exitConfirmed; }
    int stepsRun() const { return m_timeline.stepsRun(); }
    int boxesAnswered() const { return m_boxes.answeredTotal(); }
    int unexpectedBoxes() const { return m_boxes.unexpected(); }
    int switchingRounds() const { return m_rounds; }

private:
    void startUp();
    void switchByHand();
    void setUpAutomaticControl();
    void setUpTimeSwitch();
    void runAutomaticControl();
    void checkTimeSwitch();
    void useSettingsWindows();
    void useRemoteControl();
    void raiseErrors();
    void saveAndOpenSchedule();
    void switchWhileWaiting();
    void switchingRound();
    void exitClearingPorts();

    void openFromMenu(QAction* item, QDialog& window);
    void waitAllClosed(const QString& what);
    void type(QLineEdit* edit, const QString& text);
    void expectOutputs(quint16 port, int value);
    void expectPortFollowsOutputs();
    void probeRefresh(quint16 port);
    // The byte of the simulated port at a port number, or -1 when it cannot be read.
    int port(quint16 number) const;
    quint8 outputsShown() const;
    // The refresh cycle's interval in force.
    quint32 refreshInterval() const;
    std::optional<QDateTime> clockLabelMoment() const;

    Program& m_program;
    const Clock& m_clock;
    PortWriteCounter& m_counter;
    const RunPrompts& m_prompts;
    QString m_portFile;
    QString m_scheduleFile;
    int m_durationMs;
    RunLog& m_log;
    BrokerClient* m_broker;
    int m_brokerPort;
    Timeline m_timeline;
    BoxAnswerer m_boxes;
    QRandomGenerator m_random;

    QString m_startTimeText;
    QDateTime m_startMoment;
    QDateTime m_endMoment;
    QDateTime m_output3On;
    QDateTime m_output3Off;
    bool m_watchingOutput3 = false;
    int m_output3ChangesBefore = 0;
    std::array<int, 8> m_changesBefore{};
    qint64 m_writesBefore = 0;
    int m_infoClosings = 0;
    int m_infoProgressAfterClosing = -1;
    int m_rounds = 0;
    bool m_exitConfirmed = false;
};
