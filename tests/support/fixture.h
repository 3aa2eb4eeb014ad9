#pragma once

#include "address_lock.h"
#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "fake_kernel_files.h"
#include "fake_mqtt_link.h"
#include "port_discovery.h"
#include "program.h"
#include "recording_port_device.h"
#include "recording_sound.h"
#include "scripted_modality.h"
#include "scripted_password_prompt.h"
#include "scripted_prompts.h"
#include "services.h"
#include "virtual_clock.h"
#include "virtual_timer_engine.h"

#include <QTemporaryDir>
#include <memory>

class TForm1;

// The whole program on fake services: virtual time and clock (German locale, starting
// 2026-12-15 13:05:09.000 unless told otherwise), a recording port, recorded cues and
// scripted prompts and modal showings, all writing into one log; fake kernel files for the
// port dialog's list of ports; the port's lock in a folder of the fixture's own; a fake MQTT
// link on which the test plays the broker, on the machine "werkstatt" as process 4242 with the
// token "t1", with remote control's lines for standard error in the log too ("stderr
// velumat: ...").
class Fixture {
public:
    static QDateTime defaultStart() { return QDateTime(QDate(2026, 12, 15), QTime(13, 5, 9)); }

    // With startNow false, the test prepares the fakes and calls start() itself.
    explicit Fixture(bool startNow = true, QDateTime start = defaultStart());
    ~Fixture();

    void start();

    // Lets virtual time pass; every due tick runs.
    void advance(qint64 ms) { engine.advance(ms); }
    // Delivers posted events (the error box) as the event loop would between two events.
    static void settle();

    // Ends the run without an orderly exit, as a power cut would: nothing more is written.
    void cutPower();

    TForm1& form1() { return program->Form1(); }
    // The program's engine: outputs, switchboard, cycles, time switch, schedule, clock face.
    Engine& core() { return program->engine(); }

    VirtualTimerEngine engine;
    EventLog log;
    VirtualClock clock;
    RecordingPortDevice port;
    // The port dialog's list: no parallel port unless a test lays out kernel files, looked
    // at by a user in group lp.
    FakeKernelFiles kernelFiles;
    PortDiscovery discovery;
    RecordingSound sound;
    ScriptedPrompts prompts;
    ScriptedModality modality;
    ErrorBox errors;
    EventBoundary events;
    Services services;
    // Where the fixture's port locks are kept; another lock on it stands for another program.
    QTemporaryDir lockFolder;
    AddressLock lock;
    FakeMqttLink mqtt;
    ScriptedPasswordPrompt passwordPrompt;
    // Set before start(): where settings are remembered (none by default), the command
    // line's options, the MQTT link (the fake one by default) and who this program is to it.
    SettingsStore* settings = nullptr;
    StartOptions options;
    MqttLink* link = &mqtt;
    RemoteInstance remoteSelf{QStringLiteral("werkstatt"), 4242, QStringLiteral("t1")};
    std::unique_ptr<Program> program;
};
