#include "program.h"

#include "auto_window.h"
#include "centre_on_screen.h"
#include "clock.h"
#include "event_boundary.h"
#include "gauge.h"
#include "info_window.h"
#include "main_window.h"
#include "modality.h"
#include "port_dialog.h"
#include "refresh_interval_dialog.h"
#include "services.h"
#include "settings_store.h"
#include "sound_window.h"
#include "time_window.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

const QString designPortAddress = QStringLiteral("$378");
const QString portAddressKey = QStringLiteral("Port1/PortAddress");
const QString openFileKey = QStringLiteral("Time1/OpenDialog1");
const QString saveFileKey = QStringLiteral("Time1/SaveDialog1");

QLineEdit* edit(const QDialog& window, int number)
{
    return window.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(number));
}

QCheckBox* checkBox(const QDialog& window, int number)
{
    return window.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(number));
}

// Keys are "window/control", e.g. "Auto/Edit7".
QString keyOf(const QObject& window, const QObject& control)
{
    return window.objectName() + u'/' + control.objectName();
}

} // namespace

Program::Program(Services& services, PortDevice& device, const PortDiscovery& discovery,
                 SettingsStore* settings, StartOptions options)
    : m_services(services)
    , m_settings(settings)
    , m_options(std::move(options))
    , m_port(device)
{
    const QVariantMap remembered =
        m_settings && !m_options.defaults ? m_settings->load() : QVariantMap();

    // The main window clears the port while it is created, before any other window exists.
    m_form1 = std::make_unique<TForm1>(services, m_port, *this, startPortAddress(remembered));
    m_aktualisierung = std::make_unique<TAktualisierung>(
        services, [this](quint32 intervalMs) { m_form1->Timer1.setInterval(intervalMs); });
    m_port1 = std::make_unique<TPort1>(services, m_port, discovery);
    m_auto = std::make_unique<TAuto>(services, *m_form1);
    m_time1 = std::make_unique<TTime1>(services, *m_form1);
    m_sound = std::make_unique<TSound>(services);
    m_form7 = std::make_unique<TForm7>(services);

    restore(remembered);
    if (m_options.port)
        m_port1->Edit1->setText(*m_options.port);
    QObject::connect(m_time1.get(), &TTime1::scheduleOpened, m_time1.get(),
                     [this] { saveSettings(); });
    if (!m_options.scheduleFile.isEmpty())
        openScheduleGiven();
}

Program::~Program() = default;

QString Program::startPortAddress(const QVariantMap& remembered) const
{
    // As if typed in "Port Einstellungen" and confirmed.
    if (m_options.port)
        return u'$' + *m_options.port;
    // The port dialog's O.K. always gives "$" and the text; anything else was not written
    // by this program.
    const std::optional<QString> address = SettingsStore::textOf(remembered.value(portAddressKey));
    if (address && address->startsWith(u'$'))
        return *address;
    return designPortAddress;
}

std::vector<Program::RememberedWindow> Program::rememberedWindows() const
{
    // The mode switches of the main window are not among them: a start never switches an
    // output by itself.
    return {{m_aktualisierung.get(), 1, 0},
            {m_port1.get(), 1, 0},
            {m_auto.get(), 24, 8},
            {m_time1.get(), 32, 16},
            {m_sound.get(), 0, 1}};
}

QVariantMap Program::rememberedValues() const
{
    QVariantMap values;
    values.insert(portAddressKey, m_port.PortAddress());
    for (const RememberedWindow& family : rememberedWindows()) {
        for (int n = 1; n <= family.edits; ++n) {
            const QLineEdit* field = edit(*family.window, n);
            values.insert(keyOf(*family.window, *field), field->text());
        }
        for (int n = 1; n <= family.checkBoxes; ++n) {
            const QCheckBox* box = checkBox(*family.window, n);
            values.insert(keyOf(*family.window, *box), box->isChecked());
        }
    }
    values.insert(openFileKey, m_time1->OpenDialog1.fileName());
    values.insert(saveFileKey, m_time1->SaveDialog1.fileName());
    return values;
}

void Program::restore(const QVariantMap& remembered)
{
    // Each value on its own: one that is missing or of the wrong kind leaves that control at
    // its design default.
    for (const RememberedWindow& family : rememberedWindows()) {
        for (int n = 1; n <= family.edits; ++n) {
            QLineEdit* field = edit(*family.window, n);
            if (const auto text =
                    SettingsStore::textOf(remembered.value(keyOf(*family.window, *field))))
                field->setText(*text);
        }
        for (int n = 1; n <= family.checkBoxes; ++n) {
            QCheckBox* box = checkBox(*family.window, n);
            if (const auto checked =
                    SettingsStore::flagOf(remembered.value(keyOf(*family.window, *box))))
                box->setChecked(*checked);
        }
    }
    if (const auto name = SettingsStore::textOf(remembered.value(openFileKey)))
        m_time1->OpenDialog1.setFileName(*name);
    if (const auto name = SettingsStore::textOf(remembered.value(saveFileKey)))
        m_time1->SaveDialog1.setFileName(*name);
    // A ticked every-day row takes today's date, as if ticked now. The main window's date
    // label still shows its design text until the first clock tick, so the date is today's
    // in the label's own format.
    m_time1->followDate(shortDateText(m_services.clock.locale(), m_services.clock.now().date()));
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
    if (m_options.autoControl)
        m_form1->CheckBox9->setChecked(true);
    if (m_options.timeControl)
        m_form1->CheckBox10->setChecked(true);
}

void Program::saveSettings()
{
    if (m_settings)
        m_settings->save(rememberedValues());
}

void Program::programEnding()
{
    saveSettings();
}

void Program::showMainWindow()
{
    centreOnScreen(*m_form1);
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
    // A settings window has closed: what it holds is remembered at once, so a power cut
    // loses at most what is typed in a window still open.
    if (which != SecondaryWindow::Form7)
        saveSettings();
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

void Program::dateLabelChanged()
{
    if (m_time1)
        m_time1->dateLabelChanged();
}

void Program::resetInfoProgress()
{
    m_form7->Gauge1->setProgress(0);
}
