#include "time_window.h"

#include "clock.h"
#include "credit_bar.h"
#include "event_boundary.h"
#include "main_window.h"
#include "services.h"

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

const QString defaultTime = QStringLiteral("00:00:00");
const QString defaultDate = QStringLiteral("00.00.00");

QLineEdit* momentEdit(const QString& text, const QString& accessibleName, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    // Room for a whole time or date, though any length may be typed.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(text) + 10);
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
    grid->setContentsMargins(3, 1, 3, 1);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(0);
    grid->addWidget(new QLabel(title, frame), 0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    return grid;
}

} // namespace

TTime1::TTime1(Services& services, TForm1& form1)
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
    layout->setContentsMargins(6, 4, 6, 0);
    layout->setSpacing(4);
    buildMenu();
    layout->setMenuBar(MainMenu1);
    layout->addLayout(buildRows(), 1);

    StatusBar1 = createCreditBar(this);
    layout->addWidget(StatusBar1);

    for (Timer* watcher :
         {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6, &Timer7, &Timer8, &Timer9, &Timer10,
          &Timer11, &Timer12, &Timer13, &Timer14, &Timer15, &Timer16})
        watcher->alignTo(services.clock, watcherPhaseMs);

    resize(607, 593);
}

TTime1::~TTime1() = default;

void TTime1::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Datei1 = MainMenu1->addMenu(QStringLiteral("Datei"));
    Datei1->setObjectName(QStringLiteral("Datei1"));
    ffnen1 = Datei1->addAction(QStringLiteral("Öffnen"));
    ffnen1->setObjectName(QStringLiteral("ffnen1"));
    Speicher1 = Datei1->addAction(QStringLiteral("Speicher"));
    Speicher1->setObjectName(QStringLiteral("Speicher1"));
    connect(ffnen1, &QAction::triggered, this, m_services.events.wrap([this] { ffnen1Click(); }));
    connect(Speicher1, &QAction::triggered, this,
            m_services.events.wrap([this] { Speicher1Click(); }));
}

QGridLayout* TTime1::buildRows()
{
    const std::array<QFrame**, 8> startPanels = {&Panel1, &Panel2, &Panel3, &Panel4,
                                                 &Panel5, &Panel6, &Panel7, &Panel8};
    const std::array<QFrame**, 8> endPanels = {&Panel16, &Panel9,  &Panel10, &Panel11,
                                               &Panel12, &Panel13, &Panel14, &Panel15};
    const std::array<QCheckBox**, 8> selections = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,
                                                   &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
    const std::array<QCheckBox**, 8> everyDays = {&CheckBox9,  &CheckBox10, &CheckBox11,
                                                  &CheckBox12, &CheckBox13, &CheckBox14,
                                                  &CheckBox15, &CheckBox16};
    const std::array<QLineEdit**, 8> startTimes = {&Edit1, &Edit2, &Edit4,  &Edit6,
                                                   &Edit7, &Edit9, &Edit10, &Edit12};
    const std::array<QLineEdit**, 8> startDates = {&Edit13, &Edit15, &Edit16, &Edit18,
                                                   &Edit19, &Edit21, &Edit22, &Edit24};
    const std::array<QLineEdit**, 8> endDates = {&Edit23, &Edit3,  &Edit8,  &Edit14,
                                                 &Edit20, &Edit27, &Edit29, &Edit31};
    const std::array<QLineEdit**, 8> endTimes = {&Edit25, &Edit5,  &Edit11, &Edit17,
                                                 &Edit26, &Edit28, &Edit30, &Edit32};
    const std::array<Timer*, 8> startWatchers = {&Timer1, &Timer2, &Timer3, &Timer4,
                                                 &Timer5, &Timer6, &Timer7, &Timer8};
    const std::array<Timer*, 8> endWatchers = {&Timer9,  &Timer10, &Timer11, &Timer12,
                                               &Timer13, &Timer14, &Timer15, &Timer16};
    const std::array<void (TTime1::*)(), 8> everyDayClicks = {
        &TTime1::CheckBox9Click,  &TTime1::CheckBox10Click, &TTime1::CheckBox11Click,
        &TTime1::CheckBox12Click, &TTime1::CheckBox13Click, &TTime1::CheckBox14Click,
        &TTime1::CheckBox15Click, &TTime1::CheckBox16Click};

    auto* body = new QGridLayout;
    // Rows at a pitch of 64 pixels.
    body->setVerticalSpacing(7);
    for (int i = 0; i < 8; ++i) {
        SwitchRow& row = m_rows[i];
        row.output = i + 1;
        row.startWatcher = startWatchers[i];
        row.endWatcher = endWatchers[i];
        QFrame* start = startPanel(row);
        QFrame* end = endPanel(row);
        *startPanels[i] = start;
        *endPanels[i] = end;
        *selections[i] = row.selection;
        *everyDays[i] = row.everyDay;
        *startTimes[i] = row.startTime;
        *startDates[i] = row.startDate;
        *endDates[i] = row.endDate;
        *endTimes[i] = row.endTime;
        body->addWidget(start, i, 0);
        body->addWidget(end, i, 1);

        // A change of the checked flag runs the click handler, whether by the user or by code.
        const auto handler = everyDayClicks[i];
        connect(row.everyDay, &QCheckBox::toggled, this,
                m_services.events.wrap([this, handler] { (this->*handler)(); }));
    }

    nameControls();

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

void TTime1::nameControls()
{
    const std::array<QFrame*, 16> panels = {Panel1,  Panel2,  Panel3,  Panel4,  Panel5,  Panel6,
                                            Panel7,  Panel8,  Panel9,  Panel10, Panel11, Panel12,
                                            Panel13, Panel14, Panel15, Panel16};
    const std::array<QCheckBox*, 16> boxes = {CheckBox1,  CheckBox2,  CheckBox3,  CheckBox4,
                                              CheckBox5,  CheckBox6,  CheckBox7,  CheckBox8,
                                              CheckBox9,  CheckBox10, CheckBox11, CheckBox12,
                                              CheckBox13, CheckBox14, CheckBox15, CheckBox16};
    const std::array<QLineEdit*, 32> edits = {
        Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,  Edit8,  Edit9,  Edit10, Edit11,
        Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22,
        Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29, Edit30, Edit31, Edit32};
    for (int i = 0; i < 16; ++i) {
        panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        boxes[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    }
    for (int i = 0; i < 32; ++i)
        edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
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
    fixSize(frame, QSize(209, 57));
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
    fixSize(frame, QSize(177, 57));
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
    const QString date = m_form1.dateLabelText();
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
    const std::optional<qint64> since = watch.seen;
    // Never back: after the clock steps back nothing matches again until it has passed the
    // latest reading, so no moment is switched twice.
    if (now && (!since || *now > *since))
        watch.seen = now;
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
    takeMemoEdits();
    // A cancelled dialog still leaves the name last confirmed (or none): that file is read.
    OpenDialog1.execute();
    m_memo.setText(m_scheduleFile.read(OpenDialog1.fileName()));
    showMemo();
    const std::array<QLineEdit*, 32> edits = scheduleEdits();
    for (int i = 0; i < 32; ++i)
        edits[i]->setText(m_memo.line(i));
}
