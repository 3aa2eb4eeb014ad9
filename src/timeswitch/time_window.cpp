#include "time_window.h"

#include "clock.h"
#include "credit_bar.h"
#include "event_boundary.h"
#include "for_each_numbered.h"
#include "named_controls.h"
#include "outputs_and_clock.h"
#include "services.h"
#include "settings.h"
#include "settings_keys.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The watchers tick in the middle of each displayed second: the clock label changes just
// after the whole second, so a late tick of either timer still leaves the label and the
// watcher on the same second, and every second is seen by exactly one tick.
constexpr int watcherPhaseMs = 500;
constexpr int watcherIntervalMs = 1000;
// The longest step back after which a moment already passed is not switched again: it
// covers a small correction and the repeated hour at the end of summer time.
constexpr qint64 longestStepBackSeconds = 2 * 3600;
// How far a watcher's reading moves on from one tick to the next while the clock runs.
constexpr qint64 secondsPerWatcherTick = watcherIntervalMs / 1000;

const QString defaultTime = QStringLiteral("00:00:00");
const QString defaultDate = QStringLiteral("00.00.00");

constexpr int windowWidth = 607;
constexpr int windowHeight = 593;
constexpr QMargins windowMargins(6, 4, 6, 0);
constexpr int windowSpacing = 4;
// Rows at a pitch of 64 pixels.
constexpr int rowSpacing = 7;
constexpr QSize startPanelSize(209, 57);
constexpr QSize endPanelSize(177, 57);
constexpr QMargins panelMargins(3, 1, 3, 1);
constexpr int panelSpacing = 3;
// Beyond the text's own width: the edit's frame and margins.
constexpr int momentEditPadding = 10;

// Per output, the numbers in the names of its controls.
struct RowNumbers {
    int startPanel;
    int endPanel;
    int selection;
    int everyDay;
    int startTime;
    int startDate;
    int endTime;
    int endDate;
    int startWatcher;
    int endWatcher;
};
constexpr std::array<RowNumbers, 8> rowNumbers = {{{1, 16, 1, 9, 1, 13, 25, 23, 1, 9},
                                                   {2, 9, 2, 10, 2, 15, 5, 3, 2, 10},
                                                   {3, 10, 3, 11, 4, 16, 11, 8, 3, 11},
                                                   {4, 11, 4, 12, 6, 18, 17, 14, 4, 12},
                                                   {5, 12, 5, 13, 7, 19, 26, 20, 5, 13},
                                                   {6, 13, 6, 14, 9, 21, 28, 27, 6, 14},
                                                   {7, 14, 7, 15, 10, 22, 30, 29, 7, 15},
                                                   {8, 15, 8, 16, 12, 24, 32, 31, 8, 16}}};

// The named members of each kind in the order of their numbers.
constexpr std::array<QFrame * TTime1::*, 16> panels = {
    &TTime1::Panel1,  &TTime1::Panel2,  &TTime1::Panel3,  &TTime1::Panel4,
    &TTime1::Panel5,  &TTime1::Panel6,  &TTime1::Panel7,  &TTime1::Panel8,
    &TTime1::Panel9,  &TTime1::Panel10, &TTime1::Panel11, &TTime1::Panel12,
    &TTime1::Panel13, &TTime1::Panel14, &TTime1::Panel15, &TTime1::Panel16};
constexpr std::array<QCheckBox * TTime1::*, 16> checkBoxes = {
    &TTime1::CheckBox1,  &TTime1::CheckBox2,  &TTime1::CheckBox3,  &TTime1::CheckBox4,
    &TTime1::CheckBox5,  &TTime1::CheckBox6,  &TTime1::CheckBox7,  &TTime1::CheckBox8,
    &TTime1::CheckBox9,  &TTime1::CheckBox10, &TTime1::CheckBox11, &TTime1::CheckBox12,
    &TTime1::CheckBox13, &TTime1::CheckBox14, &TTime1::CheckBox15, &TTime1::CheckBox16};
constexpr std::array<QLineEdit * TTime1::*, 32> edits = {
    &TTime1::Edit1,  &TTime1::Edit2,  &TTime1::Edit3,  &TTime1::Edit4,  &TTime1::Edit5,
    &TTime1::Edit6,  &TTime1::Edit7,  &TTime1::Edit8,  &TTime1::Edit9,  &TTime1::Edit10,
    &TTime1::Edit11, &TTime1::Edit12, &TTime1::Edit13, &TTime1::Edit14, &TTime1::Edit15,
    &TTime1::Edit16, &TTime1::Edit17, &TTime1::Edit18, &TTime1::Edit19, &TTime1::Edit20,
    &TTime1::Edit21, &TTime1::Edit22, &TTime1::Edit23, &TTime1::Edit24, &TTime1::Edit25,
    &TTime1::Edit26, &TTime1::Edit27, &TTime1::Edit28, &TTime1::Edit29, &TTime1::Edit30,
    &TTime1::Edit31, &TTime1::Edit32};
constexpr std::array<Timer TTime1::*, 16> timers = {
    &TTime1::Timer1,  &TTime1::Timer2,  &TTime1::Timer3,  &TTime1::Timer4,
    &TTime1::Timer5,  &TTime1::Timer6,  &TTime1::Timer7,  &TTime1::Timer8,
    &TTime1::Timer9,  &TTime1::Timer10, &TTime1::Timer11, &TTime1::Timer12,
    &TTime1::Timer13, &TTime1::Timer14, &TTime1::Timer15, &TTime1::Timer16};

// The named click handler of each output's every-day box.
constexpr std::array<void (TTime1::*)(), 8> everyDayClicks = {
    &TTime1::CheckBox9Click,  &TTime1::CheckBox10Click, &TTime1::CheckBox11Click,
    &TTime1::CheckBox12Click, &TTime1::CheckBox13Click, &TTime1::CheckBox14Click,
    &TTime1::CheckBox15Click, &TTime1::CheckBox16Click};

QLineEdit* momentEdit(const QString& text, const QString& accessibleName, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    // Room for a whole time or date, though any length may be typed.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(text) + momentEditPadding);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QFrame* panel(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return frame;
}

// Wider than designed only where the fonts need it.
void fixSize(QFrame* frame, QSize size)
{
    frame->setFixedSize(qMax(size.width(), frame->minimumSizeHint().width()), size.height());
}

QGridLayout* panelLayout(QFrame* frame, const QString& title)
{
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(panelMargins);
    grid->setHorizontalSpacing(panelSpacing);
    grid->setVerticalSpacing(0);
    grid->addWidget(new QLabel(title, frame), 0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return grid;
}

} // namespace

TTime1::TTime1(Services& services, OutputsAndClock& form1)
    : Form(QStringLiteral("Time1"), QStringLiteral("Zeitschaltung"))
    , SaveDialog1(services.prompts, FileDialog::Kind::Save, QStringLiteral("Zeitschaltung (*.zct)"))
    , OpenDialog1(services.prompts, FileDialog::Kind::Open)
    , Timer1(
          services.timers, services.events, [this] { Timer1Timer(); }, false, watcherIntervalMs)
    , Timer2(
          services.timers, services.events, [this] { Timer2Timer(); }, false, watcherIntervalMs)
    , Timer3(
          services.timers, services.events, [this] { Timer3Timer(); }, false, watcherIntervalMs)
    , Timer4(
          services.timers, services.events, [this] { Timer4Timer(); }, false, watcherIntervalMs)
    , Timer5(
          services.timers, services.events, [this] { Timer5Timer(); }, false, watcherIntervalMs)
    , Timer6(
          services.timers, services.events, [this] { Timer6Timer(); }, false, watcherIntervalMs)
    , Timer7(
          services.timers, services.events, [this] { Timer7Timer(); }, false, watcherIntervalMs)
    , Timer8(
          services.timers, services.events, [this] { Timer8Timer(); }, false, watcherIntervalMs)
    , Timer9(
          services.timers, services.events, [this] { Timer9Timer(); }, false, watcherIntervalMs)
    , Timer10(
          services.timers, services.events, [this] { Timer10Timer(); }, false, watcherIntervalMs)
    , Timer11(
          services.timers, services.events, [this] { Timer11Timer(); }, false, watcherIntervalMs)
    , Timer12(
          services.timers, services.events, [this] { Timer12Timer(); }, false, watcherIntervalMs)
    , Timer13(
          services.timers, services.events, [this] { Timer13Timer(); }, false, watcherIntervalMs)
    , Timer14(
          services.timers, services.events, [this] { Timer14Timer(); }, false, watcherIntervalMs)
    , Timer15(
          services.timers, services.events, [this] { Timer15Timer(); }, false, watcherIntervalMs)
    , Timer16(
          services.timers, services.events, [this] { Timer16Timer(); }, false, watcherIntervalMs)
    , m_services(services)
    , m_form1(form1)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(windowMargins);
    layout->setSpacing(windowSpacing);
    buildMenu();
    layout->setMenuBar(MainMenu1);
    layout->addLayout(buildRows(), 1);

    StatusBar1 = createCreditBar(this);
    layout->addWidget(StatusBar1);

    for (Timer* watcher :
         {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6, &Timer7, &Timer8, &Timer9, &Timer10,
          &Timer11, &Timer12, &Timer13, &Timer14, &Timer15, &Timer16})
        watcher->alignTo(services.clock, watcherPhaseMs);

    resize(windowWidth, windowHeight);
}

TTime1::~TTime1() = default;

void TTime1::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Datei1 = MainMenu1->addMenu(QStringLiteral("Datei"));
    Datei1->setObjectName(QStringLiteral("Datei1"));
    ffnen1 = Datei1->addAction(QStringLiteral("Öffnen"));
    // "ffnen1" without its "Ö" is kept as the item was always named.
    ffnen1->setObjectName(QStringLiteral("ffnen1"));
    // "Speicher", not "Speichern", is kept as users see it.
    Speicher1 = Datei1->addAction(QStringLiteral("Speicher"));
    Speicher1->setObjectName(QStringLiteral("Speicher1"));
    connect(ffnen1, &QAction::triggered, this, m_services.events.wrap([this] { ffnen1Click(); }));
    connect(Speicher1, &QAction::triggered, this,
            m_services.events.wrap([this] { Speicher1Click(); }));
}

QGridLayout* TTime1::buildRows()
{
    auto* body = new QGridLayout;
    body->setVerticalSpacing(rowSpacing);
    for (int n = 1; n <= 8; ++n)
        buildRow(n, body);

    Button2 = new QPushButton(QStringLiteral("O.K."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this,
            m_services.events.wrap([this] { Button2Click(); }));
    body->addWidget(Button2, 8, 0, 1, 2, Qt::AlignHCenter);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body->addWidget(Memo1, 0, 2, 9, 1);
    body->setColumnStretch(2, 1);
    body->setRowStretch(9, 1);
    showMemo();
    return body;
}

void TTime1::buildRow(int n, QGridLayout* body)
{
    const RowNumbers& numbers = rowNumbers[n - 1];
    SwitchRow& row = m_rows[n - 1];
    row.output = n;
    row.startWatcher = &(this->*timers[numbers.startWatcher - 1]);
    row.endWatcher = &(this->*timers[numbers.endWatcher - 1]);

    QFrame* start = placeControl(*this, panels, "Panel", numbers.startPanel, startPanel(row));
    QFrame* end = placeControl(*this, panels, "Panel", numbers.endPanel, endPanel(row));
    placeControl(*this, checkBoxes, "CheckBox", numbers.selection, row.selection);
    placeControl(*this, checkBoxes, "CheckBox", numbers.everyDay, row.everyDay);
    placeControl(*this, edits, "Edit", numbers.startTime, row.startTime);
    placeControl(*this, edits, "Edit", numbers.startDate, row.startDate);
    placeControl(*this, edits, "Edit", numbers.endTime, row.endTime);
    placeControl(*this, edits, "Edit", numbers.endDate, row.endDate);
    body->addWidget(start, n - 1, 0);
    body->addWidget(end, n - 1, 1);

    // A change of the checked flag runs the click handler, whether by the user or by code.
    const auto handler = everyDayClicks[n - 1];
    connect(row.everyDay, &QCheckBox::toggled, this,
            m_services.events.wrap([this, handler] { (this->*handler)(); }));
}

QFrame* TTime1::startPanel(SwitchRow& row)
{
    const int n = row.output;
    QFrame* frame = panel(this);
    QGridLayout* grid = panelLayout(frame, QStringLiteral("Start"));
    auto* timeLabel = new QLabel(QStringLiteral("Uhrzeit"), frame);
    auto* dateLabel = new QLabel(QStringLiteral("Datum"), frame);

    row.everyDay = new QCheckBox(QStringLiteral("jeden Tag"), frame);
    row.everyDay->setAccessibleName(QStringLiteral("jeden Tag Anschluss %1").arg(n));
    row.startTime = momentEdit(defaultTime, QStringLiteral("Startzeit Anschluss %1").arg(n), frame);
    row.startDate =
        momentEdit(defaultDate, QStringLiteral("Startdatum Anschluss %1").arg(n), frame);
    row.selection = new QCheckBox(QStringLiteral("Anschluss %1").arg(n), frame);
    timeLabel->setBuddy(row.startTime);
    dateLabel->setBuddy(row.startDate);

    grid->addWidget(timeLabel, 0, 1);
    grid->addWidget(dateLabel, 0, 2);
    grid->addWidget(row.everyDay, 1, 0);
    grid->addWidget(row.startTime, 1, 1);
    grid->addWidget(row.startDate, 1, 2);
    grid->addWidget(row.selection, 2, 0, 1, 3);
    fixSize(frame, startPanelSize);
    return frame;
}

QFrame* TTime1::endPanel(SwitchRow& row)
{
    const int n = row.output;
    QFrame* frame = panel(this);
    QGridLayout* grid = panelLayout(frame, QStringLiteral("Ende"));
    auto* timeLabel = new QLabel(QStringLiteral("Uhrzeit"), frame);
    auto* dateLabel = new QLabel(QStringLiteral("Datum"), frame);

    row.endTime = momentEdit(defaultTime, QStringLiteral("Endzeit Anschluss %1").arg(n), frame);
    row.endDate = momentEdit(defaultDate, QStringLiteral("Enddatum Anschluss %1").arg(n), frame);
    timeLabel->setBuddy(row.endTime);
    dateLabel->setBuddy(row.endDate);

    grid->addWidget(timeLabel, 0, 1);
    grid->addWidget(dateLabel, 0, 2);
    grid->addWidget(row.endTime, 1, 1);
    grid->addWidget(row.endDate, 1, 2);
    grid->setRowStretch(2, 1);
    fixSize(frame, endPanelSize);
    return frame;
}

std::array<QLineEdit*, 32> TTime1::scheduleEdits() const
{
    std::array<QLineEdit*, 32> edits{};
    for (int i = 0; i < 8; ++i) {
        const SwitchRow& row = m_rows[i];
        edits[4 * i] = row.startTime;
        edits[4 * i + 1] = row.startDate;
        edits[4 * i + 2] = row.endTime;
        edits[4 * i + 3] = row.endDate;
    }
    return edits;
}

void TTime1::startWatchers()
{
    // A watcher armed now starts a fresh period: it was stopped when the time control went off.
    // It counts from the present reading, so a moment already passed is not switched.
    for (SwitchRow& row : m_rows) {
        if (row.selection->isChecked() && !row.startWatcher->enabled()) {
            row.start.seen = clockReading();
            row.startWatcher->setEnabled(true);
        }
    }
}

void TTime1::stopWatchers()
{
    // An armed end watcher keeps running and still switches its output back.
    for (const SwitchRow& row : m_rows)
        row.startWatcher->setEnabled(false);
}

void TTime1::dateLabelChanged()
{
    followDate(m_form1.dateLabelText());
}

template <class Visit> void TTime1::forEachRemembered(Visit visit) const
{
    forEachNumbered(*this, edits, &SettingsKeys::timeSwitchEdit, visit);
    forEachNumbered(*this, checkBoxes, &SettingsKeys::timeSwitchCheckBox, visit);
}

void TTime1::restoreSettings(const Settings& remembered)
{
    forEachRemembered([&](const auto& key, auto& control) { remembered.restore(key, control); });
    if (const std::optional<QString> name = remembered.text(SettingsKeys::openedSchedule()))
        OpenDialog1.setFileName(*name);
    if (const std::optional<QString> name = remembered.text(SettingsKeys::savedSchedule()))
        SaveDialog1.setFileName(*name);
    // A ticked every-day row takes today's date, as if ticked now. The main window's date
    // label still shows its design text until the first clock tick, so the date is today's
    // in the label's own format.
    followDate(shortDateText(m_services.clock.locale(), m_services.clock.now().date()));
}

void TTime1::saveSettings(Settings& settings) const
{
    forEachRemembered([&](const auto& key, auto& control) { settings.remember(key, control); });
    settings.setText(SettingsKeys::openedSchedule(), OpenDialog1.fileName());
    settings.setText(SettingsKeys::savedSchedule(), SaveDialog1.fileName());
}

void TTime1::followDate(const QString& date)
{
    for (const SwitchRow& row : m_rows) {
        if (row.everyDay->isChecked()) {
            row.startDate->setText(date);
            row.endDate->setText(date);
        }
    }
}

std::optional<qint64> TTime1::clockReading()
{
    return m_labels.read(m_services.clock.locale(), m_form1.clockLabelText(),
                         m_form1.dateLabelText());
}

bool TTime1::arrived(SwitchRow::Watch& watch, const QLineEdit* timeEdit, const QLineEdit* dateEdit)
{
    const QLocale locale = m_services.clock.locale();
    const QString clockText = m_form1.clockLabelText();
    const QString dateText = m_form1.dateLabelText();
    const std::optional<qint64> now = m_labels.read(locale, clockText, dateText);
    const std::optional<qint64> moment =
        watch.moment.read(locale, timeEdit->text(), dateEdit->text());
    std::optional<qint64> since = watch.seen;
    // A clock far behind the latest reading was set right after running ahead: the watcher
    // starts afresh from the present reading, or it would stay blind until the clock came
    // round to that wrong moment. The step is measured from where the clock would read now
    // had it not been set: a tick after the latest reading.
    if (now && since && *since + secondsPerWatcherTick - *now > longestStepBackSeconds)
        since = now;
    // Otherwise never back: after a smaller step back nothing matches again until the clock
    // has passed the latest reading, so no moment is switched twice.
    watch.seen = (now && (!since || *now > *since)) ? now : since;
    if (moment && now && since)
        return *since < *moment && *moment <= *now;
    return timeEdit->text() == clockText && dateEdit->text() == dateText;
}

void TTime1::watchStart(SwitchRow& row)
{
    if (!arrived(row.start, row.startTime, row.startDate))
        return;
    // The start watcher keeps running: a later start moment (the next day's, or one typed
    // meanwhile) switches again.
    m_form1.clickLedButton(row.output);
    if (!row.endWatcher->enabled()) {
        // The end watcher counts from the start moment, not from now: an end moment that a
        // clock step jumped over together with the start still switches back at its first
        // tick, and an end moment not after the start never matches.
        const std::optional<qint64> start = row.start.moment.lastMoment();
        row.end.seen = start ? start : clockReading();
        row.endWatcher->setEnabled(true);
    }
}

void TTime1::watchEnd(SwitchRow& row)
{
    if (!arrived(row.end, row.endTime, row.endDate))
        return;
    // An every-day row goes on watching its start for the next day.
    if (!row.everyDay->isChecked())
        row.startWatcher->setEnabled(false);
    m_form1.clickLedButton(row.output);
    row.endWatcher->setEnabled(false);
}

void TTime1::everyDay(const SwitchRow& row)
{
    if (row.everyDay->isChecked()) {
        // From now on the dates follow the date label (dateLabelChanged()).
        row.startDate->setText(m_form1.dateLabelText());
        row.endDate->setText(m_form1.dateLabelText());
        row.startDate->setEnabled(false);
        row.endDate->setEnabled(false);
    } else {
        row.startDate->setEnabled(true);
        row.endDate->setEnabled(true);
    }
}

void TTime1::Timer1Timer()
{
    watchStart(m_rows[0]);
}
void TTime1::Timer2Timer()
{
    watchStart(m_rows[1]);
}
void TTime1::Timer3Timer()
{
    watchStart(m_rows[2]);
}
void TTime1::Timer4Timer()
{
    watchStart(m_rows[3]);
}
void TTime1::Timer5Timer()
{
    watchStart(m_rows[4]);
}
void TTime1::Timer6Timer()
{
    watchStart(m_rows[5]);
}
void TTime1::Timer7Timer()
{
    watchStart(m_rows[6]);
}
void TTime1::Timer8Timer()
{
    watchStart(m_rows[7]);
}
void TTime1::Timer9Timer()
{
    watchEnd(m_rows[0]);
}
void TTime1::Timer10Timer()
{
    watchEnd(m_rows[1]);
}
void TTime1::Timer11Timer()
{
    watchEnd(m_rows[2]);
}
void TTime1::Timer12Timer()
{
    watchEnd(m_rows[3]);
}
void TTime1::Timer13Timer()
{
    watchEnd(m_rows[4]);
}
void TTime1::Timer14Timer()
{
    watchEnd(m_rows[5]);
}
void TTime1::Timer15Timer()
{
    watchEnd(m_rows[6]);
}
void TTime1::Timer16Timer()
{
    watchEnd(m_rows[7]);
}

void TTime1::CheckBox9Click()
{
    everyDay(m_rows[0]);
}
void TTime1::CheckBox10Click()
{
    everyDay(m_rows[1]);
}
void TTime1::CheckBox11Click()
{
    everyDay(m_rows[2]);
}
void TTime1::CheckBox12Click()
{
    everyDay(m_rows[3]);
}
void TTime1::CheckBox13Click()
{
    everyDay(m_rows[4]);
}
void TTime1::CheckBox14Click()
{
    everyDay(m_rows[5]);
}
void TTime1::CheckBox15Click()
{
    everyDay(m_rows[6]);
}
void TTime1::CheckBox16Click()
{
    everyDay(m_rows[7]);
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
        m_memo.setText(shown);
        m_memoShown = shown;
    }
}

void TTime1::showMemo()
{
    Memo1->setPlainText(m_memo.displayText());
    m_memoShown = Memo1->toPlainText();
}

void TTime1::Speicher1Click()
{
    takeMemoEdits();
    const std::array<QLineEdit*, 32> edits = scheduleEdits();
    for (int i = 0; i < 32; ++i)
        m_memo.insertLine(i, edits[i]->text());
    showMemo();
    // The 32 lines stay in the memo whether the dialog is cancelled or the write fails.
    if (SaveDialog1.execute())
        m_scheduleFile.write(SaveDialog1.fileName(), m_memo.text());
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
    m_memo.setText(m_scheduleFile.read(fileName));
    showMemo();
    const std::array<QLineEdit*, 32> edits = scheduleEdits();
    for (int i = 0; i < 32; ++i)
        edits[i]->setText(m_memo.line(i));
    emit scheduleOpened();
}
