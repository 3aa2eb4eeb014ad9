#pragma once

#include "main_window_links.h"
#include "port.h"
#include "start_options.h"

#include <array>
#include <functional>
#include <memory>

class PortDevice;
class PortDiscovery;
class QDialog;
class RemembersSettings;
class Settings;
class SettingsStore;
class TAktualisierung;
class TAuto;
class TForm1;
class TForm7;
class TPort1;
class TSound;
class TTime1;
struct Services;

// The program object: creates the seven windows in their fixed order and is the one place
// through which they reach each other. Every window lives until the program ends.
//
// With a settings store it starts from what the user set in an earlier run (in place of the
// design defaults, before any window is shown) and writes it back whenever one of the five
// settings windows closes, a schedule has been opened and the program ends. Each of those
// windows gives and takes its own values; the program keeps only the port address in force.
// Without a store, every run starts from the design defaults and nothing is written.
//
// Each distinct cause of a port problem is told on standard error once, in the words of
// the port list; a relay board tells the cause of each outage there once.
class Program : public MainWindowLinks {
public:
    // discovery: what the port dialog lists as the machine's ports. Without a settings store
    // nothing is remembered. monotonicMs: the steady clock of the relay boards' writers, in
    // step with the services' timers (each writer keeps its own when none is given).
    Program(Services& services, PortDevice& device, const PortDiscovery& discovery,
            SettingsStore* settings = nullptr, StartOptions options = {},
            std::function<qint64()> monotonicMs = {});
    ~Program() override;

    // Shows the main window centred on the screen.
    void showMainWindow();
    // Once start-up is complete: ticks the mode switches the command line asked for, as the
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
    Port& port() { return m_port; }

    QString refreshIntervalText() const override;
    void PlayCue(const QString& cue) override;
    void showModal(SecondaryWindow window) override;
    void startAutomaticControl() override;
    void stopAutomaticControl() override;
    void startTimeControl() override;
    void stopTimeControl() override;
    void dateLabelChanged() override;
    void resetInfoProgress() override;
    void programEnding() override;

private:
    QDialog& window(SecondaryWindow which);
    // The windows whose values are remembered: the five settings windows.
    std::array<RemembersSettings*, 5> settingsWindows() const;
    OutputAddress startAddress(const Settings& remembered) const;
    void openScheduleGiven();

    Services& m_services;
    SettingsStore* m_settings;
    StartOptions m_options;
    Port m_port;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TAktualisierung> m_aktualisierung;
    std::unique_ptr<TPort1> m_port1;
    std::unique_ptr<TAuto> m_auto;
    std::unique_ptr<TTime1> m_time1;
    std::unique_ptr<TSound> m_sound;
    std::unique_ptr<TForm7> m_form7;
};
