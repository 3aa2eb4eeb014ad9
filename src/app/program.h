#pragma once

#include "controller.h"
#include "main_window_links.h"
#include "remote_services.h"
#include "start_options.h"

#include <array>
#include <functional>
#include <memory>

class AddressLock;
class PortDevice;
class PortDiscovery;
class QDialog;
class RemembersSettings;
class RemoteControl;
class Settings;
class SettingsStore;
class TAktualisierung;
class TAuto;
class TFernsteuerung;
class TForm1;
class TForm7;
class TPort1;
class TSound;
class TTime1;
struct Services;

// The program object: creates the eight windows in their fixed order and is the one place
// through which they reach each other. Every window lives until the program ends.
//
// With a settings store it starts from what the user set in an earlier run (in place of the
// design defaults, before any window is shown) and writes it back whenever one of the six
// settings windows closes, a schedule has been opened and the program ends. Each of those
// windows gives and takes its own values; the program keeps only the port address in force.
// Without a store, every run starts from the design defaults and nothing is written.
//
// Each distinct cause of a port problem is told on standard error once, in the words of
// the port list; a relay board tells the cause of each outage there once.
//
// The port is locked before the first write to it and the lock follows the address: a port
// that another running Velumat drives is never written. A relay board is locked as the board
// found, at the start or at O.K. when it is there, else when its writer finds it. When the
// start address is held, the program object is not made: the constructor throws PortHeld,
// having written nothing. Remote options of the command line that this run would ignore (a
// node for a remote control that stays off) throw IgnoredOptions before that, also having
// written nothing.
//
// The engine runs the outputs, cycles and time switch; the windows show it and pass the user's
// actions into it. Remote control over MQTT runs on the link it is given and talks to the
// engine: a command switches as a click does, and every change of an output or a mode,
// whatever made it, is published. The orderly end publishes the last states and "offline"
// after the exit clear.
class Program : public MainWindowLinks {
public:
    // discovery: what the port dialog lists as the machine's ports; lock: the lock of the
    // address in use, held while the program runs. remote: the link to the broker and what
    // else remote control needs from outside. Without a settings store nothing is remembered.
    // monotonicMs: the steady clock of the relay boards' writers, in step with the services'
    // timers (each writer keeps its own when none is given).
    Program(Services& services, PortDevice& device, const PortDiscovery& discovery,
            AddressLock& lock, const RemoteServices& remote, SettingsStore* settings = nullptr,
            StartOptions options = {}, std::function<qint64()> monotonicMs = {});
    ~Program() override;

    // Shows the main window centred on the screen.
    void showMainWindow();
    // Once start-up is complete: switches on the modes the command line asked for, as the
    // user would.
    void startRequestedControls();
    // Writes what the user set to the settings store, if there is one.
    void saveSettings();

    TForm1& Form1() { return *m_form1; }
    TAktualisierung& Aktualisierung() { return *m_aktualisierung; }
    TPort1& Port1() { return *m_port1; }
    TAuto& Auto() { return *m_auto; }
    TTime1& Time1() { return *m_time1; }
    TSound& Sound() { return *m_sound; }
    TForm7& Form7() { return *m_form7; }
    TFernsteuerung& Fernsteuerung() { return *m_fernsteuerung; }
    Controller& controller() { return m_controller; }
    RemoteControl& remote() { return m_controller.remote(); }
    Port& port() { return m_controller.port(); }
    Engine& engine() { return m_controller.engine(); }

    void showModal(SecondaryWindow window) override;
    void resetInfoProgress() override;
    void programEnding() override;

private:
    QDialog& window(SecondaryWindow which);
    // What is remembered: the engine's values and those of the windows that keep their own.
    std::array<RemembersSettings*, 5> remembering();
    std::array<const RemembersSettings*, 5> remembering() const;
    void startRemoteControl(const Settings& remembered);
    // Of the remembered remote-control settings, whether remote control is on and uses TLS:
    // what the command line's remote options are checked against before the start.
    static RemoteSettings rememberedRemote(const Settings& remembered);
    void showRemoteStatus();
    OutputAddress startAddress(const Settings& remembered) const;
    void openScheduleGiven();

    Services& m_services;
    SettingsStore* m_settings;
    StartOptions m_options;
    Controller m_controller;
    // The [Modes] of the settings file, which only the service reads: written back as read.
    QList<std::pair<QString, QString>> m_modes;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TAktualisierung> m_aktualisierung;
    std::unique_ptr<TPort1> m_port1;
    std::unique_ptr<TAuto> m_auto;
    std::unique_ptr<TTime1> m_time1;
    std::unique_ptr<TSound> m_sound;
    std::unique_ptr<TForm7> m_form7;
    std::unique_ptr<TFernsteuerung> m_fernsteuerung;
};
