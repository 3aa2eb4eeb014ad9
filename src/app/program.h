#pragma once

#include "main_window_links.h"
#include "port.h"

#include <memory>

class PortDevice;
class PortDiscovery;
class QDialog;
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
class Program : public MainWindowLinks {
public:
    // discovery: what the port dialog lists as the machine's ports.
    Program(Services& services, PortDevice& device, const PortDiscovery& discovery);
    ~Program() override;

    // Shows the main window centred on the screen.
    void showMainWindow();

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
    void resetInfoProgress() override;

private:
    QDialog& window(SecondaryWindow which);

    Services& m_services;
    Port m_port;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TAktualisierung> m_aktualisierung;
    std::unique_ptr<TPort1> m_port1;
    std::unique_ptr<TAuto> m_auto;
    std::unique_ptr<TTime1> m_time1;
    std::unique_ptr<TSound> m_sound;
    std::unique_ptr<TForm7> m_form7;
};
