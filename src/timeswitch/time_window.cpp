#include "time_window.h"

#include "credit_bar.h"
#include "event_boundary.h"
#include "schedule.h"
#include "services.h"
#include "settings.h"
#include "settings_keys.h"
#include "time_switch.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The window's least size; it grows where the texts need more room.
constexpr QSize windowSize(607, 593);
constexpr QMargins windowMargins(6, 4, 6, 0);
constexpr int windowSpacing = 4;

} // namespace

TTime1::TTime1(Services& services, TimeSwitch& timeSwitch, Schedule& schedule)
    : Form(QStringLiteral("Time1"), tr("Zeitschaltung"))
    , SaveDialog1(services.prompts, FileDialog::Kind::Save, tr("Zeitschaltung (*.zct)"))
    , OpenDialog1(services.prompts, FileDialog::Kind::Open)
    , m_services(services)
    , m_timeSwitch(timeSwitch)
    , m_schedule(schedule)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(windowMargins);
    layout->setSpacing(windowSpacing);
    buildMenu();
    layout->setMenuBar(MainMenu1);
    layout->addLayout(buildRows(), 1);

    StatusBar1 = createCreditBar(this);
    layout->addWidget(StatusBar1);

    followLocale();
    resize(windowSize.expandedTo(minimumSizeHint()));
    connect(&timeSwitch, &TimeSwitch::rowChanged, this, &TTime1::showRow);
    connect(&timeSwitch, &TimeSwitch::nextMomentsChanged, this, &TTime1::showNextMoments);
    connect(&schedule, &Schedule::memoChanged, this, &TTime1::showMemo);
}

TTime1::~TTime1() = default;

void TTime1::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Datei1 = MainMenu1->addMenu(tr("Datei"));
    Datei1->setObjectName(QStringLiteral("Datei1"));
    ffnen1 = Datei1->addAction(tr("Öffnen"));
    // "ffnen1" without its "Ö" is kept as the item was always named.
    ffnen1->setObjectName(QStringLiteral("ffnen1"));
    // "Speicher", not "Speichern", is kept as users see it.
    Speicher1 = Datei1->addAction(tr("Speicher"));
    Speicher1->setObjectName(QStringLiteral("Speicher1"));
    connect(ffnen1, &QAction::triggered, this, m_services.events.wrap([this] { ffnen1Click(); }));
    connect(Speicher1, &QAction::triggered, this,
            m_services.events.wrap([this] { Speicher1Click(); }));
}

void TTime1::restoreSettings(const Settings& remembered)
{
    if (const std::optional<QString> name = remembered.text(SettingsKeys::openedSchedule()))
        OpenDialog1.setFileName(*name);
    if (const std::optional<QString> name = remembered.text(SettingsKeys::savedSchedule()))
        SaveDialog1.setFileName(*name);
}

void TTime1::saveSettings(Settings& settings) const
{
    settings.setText(SettingsKeys::openedSchedule(), OpenDialog1.fileName());
    settings.setText(SettingsKeys::savedSchedule(), SaveDialog1.fileName());
}

void TTime1::CheckBox9Click()
{
    m_timeSwitch.setEveryDay(1, CheckBox9->isChecked());
}
void TTime1::CheckBox10Click()
{
    m_timeSwitch.setEveryDay(2, CheckBox10->isChecked());
}
void TTime1::CheckBox11Click()
{
    m_timeSwitch.setEveryDay(3, CheckBox11->isChecked());
}
void TTime1::CheckBox12Click()
{
    m_timeSwitch.setEveryDay(4, CheckBox12->isChecked());
}
void TTime1::CheckBox13Click()
{
    m_timeSwitch.setEveryDay(5, CheckBox13->isChecked());
}
void TTime1::CheckBox14Click()
{
    m_timeSwitch.setEveryDay(6, CheckBox14->isChecked());
}
void TTime1::CheckBox15Click()
{
    m_timeSwitch.setEveryDay(7, CheckBox15->isChecked());
}
void TTime1::CheckBox16Click()
{
    m_timeSwitch.setEveryDay(8, CheckBox16->isChecked());
}

void TTime1::Button2Click()
{
    close();
}

void TTime1::takeMemoEdits()
{
    const QString shown = Memo1->toPlainText();
    // Compared with what the widget showed rather than with the memo's own text, so that
    // characters the widget shows differently (a no-break space) survive untouched.
    if (shown != m_memoShown) {
        m_memoShown = shown;
        m_schedule.setMemoText(shown);
    }
}

void TTime1::showMemo()
{
    Memo1->setPlainText(m_schedule.memo().displayText());
    m_memoShown = Memo1->toPlainText();
}

void TTime1::Speicher1Click()
{
    takeMemoEdits();
    // The 32 lines stay in the memo whether the dialog is cancelled or the write fails.
    m_schedule.addTextsToMemo();
    if (SaveDialog1.execute())
        m_schedule.writeMemo(SaveDialog1.fileName());
}

void TTime1::ffnen1Click()
{
    // A cancelled dialog still leaves the name last confirmed (or none): that file is read.
    OpenDialog1.execute();
    openSchedule(OpenDialog1.fileName());
}

void TTime1::openSchedule(const QString& fileName)
{
    takeMemoEdits();
    m_schedule.open(fileName);
    emit scheduleOpened();
}
