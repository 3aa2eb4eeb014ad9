#include "program.h"

#include "auto_window.h"
#include "gauge.h"
#include "info_window.h"
#include "main_window.h"
#include "modality.h"
#include "port_dialog.h"
#include "refresh_interval_dialog.h"
#include "services.h"
#include "sound_window.h"
#include "time_window.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

Program::Program(Services& services, PortDevice& device, const PortDiscovery& discovery)
    : m_services(services)
    , m_port(device)
{
    // The main window clears the port while it is created, before any other window exists.
    m_form1 = std::make_unique<TForm1>(services, m_port, *this);
    m_aktualisierung = std::make_unique<TAktualisierung>(services, m_form1->Timer1);
    m_port1 = std::make_unique<TPort1>(services, m_port, discovery);
    m_auto = std::make_unique<TAuto>(services, *m_form1);
    m_time1 = std::make_unique<TTime1>(services, *m_form1);
    m_sound = std::make_unique<TSound>(services);
    m_form7 = std::make_unique<TForm7>(services);
}

Program::~Program() = default;

void Program::showMainWindow()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_form1->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_form1->move(frame.topLeft());
    }
    m_form1->show();
    m_form1->activateWindow();
}

QString Program::refreshIntervalText() const
{
    return m_aktualisierung->Edit1->text();
}

void Program::PlayCue(const QString& cue)
{
    m_sound->PlayCue(cue);
}

QDialog& Program::window(SecondaryWindow which)
{
    switch (which) {
    case SecondaryWindow::Aktualisierung:
        return *m_aktualisierung;
    case SecondaryWindow::Port1:
        return *m_port1;
    case SecondaryWindow::Auto:
        return *m_auto;
    case SecondaryWindow::Time1:
        return *m_time1;
    case SecondaryWindow::Sound:
        return *m_sound;
    case SecondaryWindow::Form7:
        break;
    }
    return *m_form7;
}

void Program::showModal(SecondaryWindow which)
{
    m_services.modality.showModal(window(which));
}

void Program::startAutomaticControl()
{
    m_auto->startCycles();
}

void Program::stopAutomaticControl()
{
    m_auto->stopCycles();
}

void Program::startTimeControl()
{
    m_time1->startWatchers();
}

void Program::stopTimeControl()
{
    m_time1->stopWatchers();
}

void Program::resetInfoProgress()
{
    m_form7->Gauge1->setProgress(0);
}
