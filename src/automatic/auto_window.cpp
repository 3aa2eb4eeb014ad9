#include "auto_window.h"

#include "convert_error.h"
#include "credit_bar.h"
#include "event_boundary.h"
#include "for_each_numbered.h"
#include "named_controls.h"
#include "outputs_and_clock.h"
#include "services.h"
#include "settings.h"
#include "settings_keys.h"
#include "str_to_int.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include <functional>
#include <limits>

namespace {

constexpr int clientWidth = 617;
constexpr int clientHeight = 538;
constexpr int margin = 8;
constexpr int rowPitch = 64;
constexpr int panelWidth = 449;
constexpr int panelHeight = 57;
constexpr int captionTop = 6;
constexpr int fieldTop = 24;
constexpr int fieldHeight = 24;
constexpr int selectionWidth = 96;
// The two push buttons, one above the other, centred right of the panels.
constexpr int buttonWidth = 100;
constexpr int buttonHeight = 28;
constexpr int deleteButtonTop = 16;
constexpr int okButtonTop = 52;

// The three edits of a row, left to right, each under its label. The rest-time edit covers
// the middle of the panel, where the panel's own caption is.
struct Column {
    const char* caption;
    const char* designText;
    int x;
    int width;
};
// The design texts "Edit1" to "Edit3", the same in every row, are kept as users see them.
constexpr std::array<Column, 3> columns = {{{"Laufzeit", "Edit1", 108, 84},
                                            {"Ruhezeit", "Edit2", 200, 92},
                                            {"Anzahl der Laufzeiten", "Edit3", 304, 137}}};

// Per output, the numbers in the names of its controls. Labels and edits are given in the
// order of the columns: run time, rest time, run count.
struct RowNumbers {
    int panel;
    int selection;
    std::array<int, 3> labels;
    std::array<int, 3> edits;
    int runTimer;
    int restTimer;
};
constexpr std::array<RowNumbers, 8> rowNumbers = {{{1, 1, {1, 2, 3}, {1, 2, 3}, 1, 2},
                                                   {2, 2, {4, 5, 6}, {6, 4, 5}, 3, 4},
                                                   {3, 3, {7, 8, 9}, {9, 7, 8}, 5, 6},
                                                   {4, 4, {10, 11, 12}, {12, 10, 11}, 7, 8},
                                                   {5, 5, {13, 14, 15}, {15, 13, 14}, 9, 10},
                                                   {6, 6, {16, 17, 18}, {18, 16, 17}, 11, 12},
                                                   {7, 7, {19, 20, 21}, {21, 19, 20}, 13, 14},
                                                   {8, 8, {22, 23, 24}, {24, 22, 23}, 15, 16}}};

// The named members of each kind in the order of their numbers.
constexpr std::array<QLabel * TAuto::*, 8> panels = {&TAuto::Panel1, &TAuto::Panel2, &TAuto::Panel3,
                                                     &TAuto::Panel4, &TAuto::Panel5, &TAuto::Panel6,
                                                     &TAuto::Panel7, &TAuto::Panel8};
constexpr std::array<QCheckBox * TAuto::*, 8> checkBoxes = {
    &TAuto::CheckBox1, &TAuto::CheckBox2, &TAuto::CheckBox3, &TAuto::CheckBox4,
    &TAuto::CheckBox5, &TAuto::CheckBox6, &TAuto::CheckBox7, &TAuto::CheckBox8};
constexpr std::array<QLabel * TAuto::*, 24> labels = {
    &TAuto::Label1,  &TAuto::Label2,  &TAuto::Label3,  &TAuto::Label4,  &TAuto::Label5,
    &TAuto::Label6,  &TAuto::Label7,  &TAuto::Label8,  &TAuto::Label9,  &TAuto::Label10,
    &TAuto::Label11, &TAuto::Label12, &TAuto::Label13, &TAuto::Label14, &TAuto::Label15,
    &TAuto::Label16, &TAuto::Label17, &TAuto::Label18, &TAuto::Label19, &TAuto::Label20,
    &TAuto::Label21, &TAuto::Label22, &TAuto::Label23, &TAuto::Label24};
constexpr std::array<QLineEdit * TAuto::*, 24> edits = {
    &TAuto::Edit1,  &TAuto::Edit2,  &TAuto::Edit3,  &TAuto::Edit4,  &TAuto::Edit5,  &TAuto::Edit6,
    &TAuto::Edit7,  &TAuto::Edit8,  &TAuto::Edit9,  &TAuto::Edit10, &TAuto::Edit11, &TAuto::Edit12,
    &TAuto::Edit13, &TAuto::Edit14, &TAuto::Edit15, &TAuto::Edit16, &TAuto::Edit17, &TAuto::Edit18,
    &TAuto::Edit19, &TAuto::Edit20, &TAuto::Edit21, &TAuto::Edit22, &TAuto::Edit23, &TAuto::Edit24};
constexpr std::array<Timer TAuto::*, 16> timers = {
    &TAuto::Timer1,  &TAuto::Timer2,  &TAuto::Timer3,  &TAuto::Timer4,
    &TAuto::Timer5,  &TAuto::Timer6,  &TAuto::Timer7,  &TAuto::Timer8,
    &TAuto::Timer9,  &TAuto::Timer10, &TAuto::Timer11, &TAuto::Timer12,
    &TAuto::Timer13, &TAuto::Timer14, &TAuto::Timer15, &TAuto::Timer16};

// The timer takes the whole number as an unsigned 32-bit count of milliseconds.
quint32 milliseconds(const QLineEdit* edit)
{
    return quint32(StrToInt(edit->text()));
}

// The run count is optional: a whole number above 0 limits the cycle; anything else, the
// design text and an empty field included, means no limit and is no error.
std::optional<int> runLimit(const QLineEdit* edit)
{
    try {
        if (const int runs = StrToInt(edit->text()); runs > 0)
            return runs;
    } catch (const ConvertError&) {
    }
    return std::nullopt;
}

// A tick runs the timer's named handler.
std::function<void()> onTick(TAuto* window, void (TAuto::*handler)())
{
    return [window, handler] { (window->*handler)(); };
}

} // namespace

TAuto::TAuto(Services& services, OutputsAndClock& form1)
    : Form(QStringLiteral("Auto"), QStringLiteral("Automatisierung"))
    , Timer1(services.timers, services.events, onTick(this, &TAuto::Timer1Timer), false, 0)
    , Timer2(services.timers, services.events, onTick(this, &TAuto::Timer2Timer), false, 1000)
    , Timer3(services.timers, services.events, onTick(this, &TAuto::Timer3Timer), false, 1000)
    , Timer4(services.timers, services.events, onTick(this, &TAuto::Timer4Timer), false, 1000)
    , Timer5(services.timers, services.events, onTick(this, &TAuto::Timer5Timer), false, 1000)
    , Timer6(services.timers, services.events, onTick(this, &TAuto::Timer6Timer), false, 1000)
    , Timer7(services.timers, services.events, onTick(this, &TAuto::Timer7Timer), false, 1000)
    , Timer8(services.timers, services.events, onTick(this, &TAuto::Timer8Timer), false, 1000)
    , Timer9(services.timers, services.events, onTick(this, &TAuto::Timer9Timer), false, 1000)
    , Timer10(services.timers, services.events, onTick(this, &TAuto::Timer10Timer), false, 1000)
    , Timer11(services.timers, services.events, onTick(this, &TAuto::Timer11Timer), false, 1000)
    , Timer12(services.timers, services.events, onTick(this, &TAuto::Timer12Timer), false, 1000)
    , Timer13(services.timers, services.events, onTick(this, &TAuto::Timer13Timer), false, 1000)
    , Timer14(services.timers, services.events, onTick(this, &TAuto::Timer14Timer), false, 1000)
    , Timer15(services.timers, services.events, onTick(this, &TAuto::Timer15Timer), false, 1000)
    , Timer16(services.timers, services.events, onTick(this, &TAuto::Timer16Timer), false, 1000)
    , m_form1(form1)
{
    buildControls(services);
    setFixedSize(clientWidth, clientHeight);
}

TAuto::~TAuto() = default;

void TAuto::buildControls(Services& services)
{
    for (int n = 1; n <= 8; ++n)
        buildRow(n);
    buildButtons(services);

    StatusBar1 = createCreditBar(this);
    const int barHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, clientHeight - barHeight, clientWidth, barHeight);
}

void TAuto::buildRow(int n)
{
    const RowNumbers& numbers = rowNumbers[n - 1];

    // Every panel carries the caption "Panel1", hidden behind the rest-time edit.
    auto* panel = new QLabel(QStringLiteral("Panel1"), this);
    placeControl(*this, panels, "Panel", numbers.panel, panel);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(margin, margin + (n - 1) * rowPitch, panelWidth, panelHeight);

    auto* selection = new QCheckBox(QStringLiteral("Anschluss %1").arg(n), panel);
    placeControl(*this, checkBoxes, "CheckBox", numbers.selection, selection);
    selection->setGeometry(margin, fieldTop, selectionWidth, fieldHeight);

    std::array<QLineEdit*, 3> rowEdits{};
    for (int k = 0; k < 3; ++k) {
        const Column& column = columns[k];
        const QString caption = QString::fromUtf8(column.caption);

        auto* label = new QLabel(caption, panel);
        placeControl(*this, labels, "Label", numbers.labels[k], label);
        label->setGeometry(column.x, captionTop, column.width, fieldTop - captionTop);

        auto* edit = new QLineEdit(QString::fromUtf8(column.designText), panel);
        placeControl(*this, edits, "Edit", numbers.edits[k], edit);
        edit->setAccessibleName(QStringLiteral("%1 Anschluss %2").arg(caption).arg(n));
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setGeometry(column.x, fieldTop, column.width, fieldHeight);
        label->setBuddy(edit);
        m_edits[numbers.edits[k] - 1] = edit;
        rowEdits[k] = edit;
    }

    m_rows[n - 1] = CycleRow{n,
                             selection,
                             rowEdits[0],
                             rowEdits[1],
                             rowEdits[2],
                             &(this->*timers[numbers.runTimer - 1]),
                             &(this->*timers[numbers.restTimer - 1]),
                             n == 1};
}

void TAuto::buildButtons(Services& services)
{
    const int buttonX = margin + panelWidth + (clientWidth - margin - panelWidth - buttonWidth) / 2;
    Button1 = new QPushButton(QStringLiteral("löschen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button1->setGeometry(buttonX, deleteButtonTop, buttonWidth, buttonHeight);
    Button2 = new QPushButton(QStringLiteral("O.K."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button2->setGeometry(buttonX, okButtonTop, buttonWidth, buttonHeight);
    connect(Button1, &QPushButton::clicked, this, services.events.wrap([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, services.events.wrap([this] { Button2Click(); }));
}

void TAuto::startCycles()
{
    for (const CycleRow& row : m_rows)
        if (row.selection->isChecked())
            startCycle(row);
}

void TAuto::stopCycles()
{
    for (const CycleRow& row : m_rows) {
        row.runTimer->setEnabled(false);
        row.restTimer->setEnabled(false);
    }
}

void TAuto::startCycle(const CycleRow& row)
{
    // Counting starts afresh. A run time that is no number leaves the output unstarted, and
    // a timer left running by it cycles without a limit.
    std::optional<int>& runsLeft = m_runsLeft[row.output - 1];
    runsLeft.reset();
    // Enabled before the conversion: a run time that is no number leaves the timer enabled
    // with the interval it had.
    row.runTimer->setEnabled(true);
    row.runTimer->setInterval(milliseconds(row.runTime));
    runsLeft = runLimit(row.runCount);
    m_form1.clickLedButton(row.output);
}

void TAuto::runTick(const CycleRow& row)
{
    if (std::optional<int>& runsLeft = m_runsLeft[row.output - 1]; runsLeft && --*runsLeft == 0) {
        // The last run: the output toggles as usual and the cycle rests for good, without
        // reading the rest time.
        row.runTimer->setEnabled(false);
        row.restTimer->setEnabled(false);
        m_form1.clickLedButton(row.output);
        return;
    }
    if (row.armsRestFirst) {
        armRestTimer(row);
        m_form1.clickLedButton(row.output);
    } else {
        m_form1.clickLedButton(row.output);
        armRestTimer(row);
    }
    row.runTimer->setEnabled(false);
}

void TAuto::armRestTimer(const CycleRow& row)
{
    row.restTimer->setEnabled(true);
    row.restTimer->setInterval(milliseconds(row.restTime));
}

void TAuto::restTick(const CycleRow& row)
{
    // The run timer keeps the interval set at switching-on.
    row.runTimer->setEnabled(true);
    row.restTimer->setEnabled(false);
}

template <class Visit> void TAuto::forEachRemembered(Visit visit) const
{
    forEachNumbered(*this, edits, &SettingsKeys::automaticEdit, visit);
    forEachNumbered(*this, checkBoxes, &SettingsKeys::automaticSelection, visit);
}

void TAuto::restoreSettings(const Settings& remembered)
{
    forEachRemembered([&](const auto& key, auto& control) { remembered.restore(key, control); });
}

void TAuto::saveSettings(Settings& settings) const
{
    forEachRemembered([&](const auto& key, auto& control) { settings.remember(key, control); });
}

void TAuto::FormActivate()
{
    // The outputs to start are ticked anew at every opening; running cycles go on.
    for (const CycleRow& row : m_rows)
        row.selection->setChecked(false);
}

void TAuto::Timer1Timer()
{
    runTick(m_rows[0]);
}
void TAuto::Timer2Timer()
{
    restTick(m_rows[0]);
}
void TAuto::Timer3Timer()
{
    runTick(m_rows[1]);
}
void TAuto::Timer4Timer()
{
    restTick(m_rows[1]);
}
void TAuto::Timer5Timer()
{
    runTick(m_rows[2]);
}
void TAuto::Timer6Timer()
{
    restTick(m_rows[2]);
}
void TAuto::Timer7Timer()
{
    runTick(m_rows[3]);
}
void TAuto::Timer8Timer()
{
    restTick(m_rows[3]);
}
void TAuto::Timer9Timer()
{
    runTick(m_rows[4]);
}
void TAuto::Timer10Timer()
{
    restTick(m_rows[4]);
}
void TAuto::Timer11Timer()
{
    runTick(m_rows[5]);
}
void TAuto::Timer12Timer()
{
    restTick(m_rows[5]);
}
void TAuto::Timer13Timer()
{
    runTick(m_rows[6]);
}
void TAuto::Timer14Timer()
{
    restTick(m_rows[6]);
}
void TAuto::Timer15Timer()
{
    runTick(m_rows[7]);
}
void TAuto::Timer16Timer()
{
    restTick(m_rows[7]);
}

void TAuto::Button1Click()
{
    // The cycles keep running and fail at their next run tick on the empty rest time.
    for (QLineEdit* edit : m_edits)
        edit->clear();
    for (const CycleRow& row : m_rows)
        row.selection->setChecked(false);
}

void TAuto::Button2Click()
{
    close();
}
