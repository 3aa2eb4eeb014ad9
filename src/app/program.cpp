#include "program.h"

#include "auto_window.h"
#include "centre_on_screen.h"
#include "event_boundary.h"
#include "ignored_options.h"
#include "info_window.h"
#include "main_window.h"
#include "modality.h"
#include "port_dialog.h"
#include "port_discovery.h"
#include "prompts.h"
#include "refresh_interval_dialog.h"
#include "remote_dialog.h"
#include "services.h"
#include "settings.h"
#include "settings_keys.h"
#include "settings_store.h"
#include "shown_text.h"
#include "sound_window.h"
#include "time_window.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// A line for standard error, where the window program tells what it cannot show in a window.
void writeLine(const QString& line)
{
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

Program::Program(Services& services, PortDevice& device, const PortDiscovery& discovery,
                 AddressLock& lock, const RemoteServices& remote, SettingsStore* settings,
                 StartOptions options, std::function<qint64()> monotonicMs)
    : m_services(services)
    , m_settings(settings)
    , m_options(std::move(options))
    , m_controller({services,
                    device,
                    discovery,
                    lock,
                    services.prompts,
                    remote.link,
                    remote.self,
                    QStringLiteral("Velumat"),
                    &writeLine,
                    {},
                    remote.report,
                    [](const QString& line) { writeLine(QStringLiteral("velumat: ") + line); },
                    std::move(monotonicMs)})
{
    const Settings remembered(m_settings && !m_options.defaults ? m_settings->load()
                                                                : QVariantMap());
    if (const QString ignored = m_options.ignoredRemoteOption(rememberedRemote(remembered));
        !ignored.isEmpty())
        throw IgnoredOptions(ignored);

    m_controller.claimStartAddress(startAddress(remembered));
    for (const TextKey& key :
         {TextKey(SettingsKeys::timeControl().name(), SettingsKeys::timeControl().legacyName()),
          TextKey(SettingsKeys::automaticControl().name(),
                  SettingsKeys::automaticControl().legacyName()),
          SettingsKeys::onStop(), TextKey(SettingsKeys::catchUp().name())})
        if (const std::optional<QString> value = remembered.text(key))
            m_modes.append({key.name(), *value});

    // The main window clears the port while it is created, before any other window exists.
    m_form1 = std::make_unique<TForm1>(services, m_controller, *this);
    m_aktualisierung = std::make_unique<TAktualisierung>(services, engine().switchboard);
    m_port1 = std::make_unique<TPort1>(services, m_controller);
    m_auto = std::make_unique<TAuto>(services, engine().cycles);
    m_time1 = std::make_unique<TTime1>(services, engine().timeSwitch, engine().schedule);
    m_sound = std::make_unique<TSound>(services);
    QObject::connect(&engine().cues, &CueRequests::requested, m_sound.get(), &TSound::PlayCue);
    m_form7 = std::make_unique<TForm7>(services);
    m_fernsteuerung = std::make_unique<TFernsteuerung>(
        services, remote.passwordPrompt,
        [this](const RemoteSettings& chosen) { m_controller.applyRemote(chosen); });
    // What the window shows where nothing is remembered.
    m_fernsteuerung->setSettings(RemoteSettings::defaultsFor(remote.self.host));

    for (RemembersSettings* part : remembering())
        part->restoreSettings(remembered);
    if (m_options.port)
        m_port1->showAddress(*m_options.port);
    QObject::connect(m_time1.get(), &TTime1::scheduleOpened, m_time1.get(),
                     [this] { saveSettings(); });
    startRemoteControl(remembered);
    if (!m_options.scheduleFile.isEmpty())
        openScheduleGiven();
}

void Program::startRemoteControl(const Settings& remembered)
{
    Controller& controller = m_controller;
    controller.setPublishedNode(
        remembered.text(SettingsKeys::remotePublishedNode()).value_or(QString()));
    // Which node holds this program's messages is remembered at once: a power cut must not
    // leave a node behind that no later run knows to empty.
    QObject::connect(&controller, &Controller::publishedNodeChanged, &controller,
                     [this] { saveSettings(); });
    QObject::connect(&controller, &Controller::remoteStatusChanged, &controller,
                     [this] { showRemoteStatus(); });
    showRemoteStatus();
    // The command line's settings are in force for this run and shown in the window; the
    // window keeps remembering what O.K. confirmed.
    const RemoteSettings inForce = m_options.remoteSettings(m_fernsteuerung->rememberedSettings());
    m_fernsteuerung->setSettings(inForce);
    controller.applyRemote(inForce);
}

void Program::showRemoteStatus()
{
    m_fernsteuerung->showStatus(m_controller.remoteStatusLine());
    m_form1->showRemoteStatus(m_controller.isRemoteInUse() ? m_controller.remoteStatusText()
                                                           : QString());
}

Program::~Program() = default;

RemoteSettings Program::rememberedRemote(const Settings& remembered)
{
    return RemoteSettings::read(remembered, {});
}

OutputAddress Program::startAddress(const Settings& remembered) const
{
    // As if typed in "Port Einstellungen" and confirmed.
    if (m_options.port)
        return *m_options.port;
    const OutputAddress fallback = OutputAddress::defaultAddress();
    const std::optional<QString> text = remembered.text(SettingsKeys::portAddress());
    if (!text)
        return fallback;
    if (const std::optional<OutputAddress> address = OutputAddress::fromStoredText(*text))
        return *address;
    // A damaged or hand-edited file, or an address an earlier version took: one line now
    // rather than an error box at every write of every start.
    m_settings->report(QStringLiteral("velumat: ") +
                       QCoreApplication::translate(
                           "Program", "Die gemerkte Portadresse »%1« in %2 ist keine Adresse, "
                                      "auf die Velumat schreibt; es gilt die Voreinstellung %3.")
                           .arg(shownText(*text), m_settings->fileName(), fallback.dialogText()));
    return fallback;
}

std::array<RemembersSettings*, 5> Program::remembering()
{
    // The modes are not remembered: a start never switches an output by itself.
    return {&engine(), m_port1.get(), m_time1.get(), m_sound.get(), m_fernsteuerung.get()};
}

std::array<const RemembersSettings*, 5> Program::remembering() const
{
    return {&m_controller.engine(), m_port1.get(), m_time1.get(), m_sound.get(),
            m_fernsteuerung.get()};
}

void Program::openScheduleGiven()
{
    // As "Öffnen" with this name confirmed in its dialog, error boxes included.
    m_services.events.run([this] {
        m_time1->OpenDialog1.setFileName(m_options.scheduleFile);
        m_time1->openSchedule(m_options.scheduleFile);
    });
}

void Program::startRequestedControls()
{
    m_controller.switchOnModes(m_options.autoControl, m_options.timeControl);
}

void Program::saveSettings()
{
    if (!m_settings)
        return;
    Settings values;
    values.setText(SettingsKeys::portAddress(), m_controller.address().storedText());
    // What the service reads and this program does not use: kept as the file had it.
    for (const auto& [name, value] : m_modes)
        values.setValue(name, value);
    for (const RemembersSettings* part : remembering())
        part->saveSettings(values);
    values.setText(SettingsKeys::remotePublishedNode(), m_controller.publishedNode());
    m_settings->save(values);
}

void Program::programEnding()
{
    saveSettings();
    // The exit commands have cleared the outputs already where the user chose it.
    m_controller.end(ExitChoice::KeepOutputs);
}

void Program::showMainWindow()
{
    centreOnScreen(*m_form1);
    m_form1->show();
    m_form1->activateWindow();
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
    case SecondaryWindow::Fernsteuerung:
        return *m_fernsteuerung;
    case SecondaryWindow::Form7:
        break;
    }
    return *m_form7;
}

void Program::showModal(SecondaryWindow which)
{
    m_services.modality.showModal(window(which));
    // A settings window has closed: what it holds is remembered at once, so a power cut
    // loses at most what is typed in a window still open.
    if (which != SecondaryWindow::Form7)
        saveSettings();
}

void Program::resetInfoProgress()
{
    m_form7->resetProgress();
}
