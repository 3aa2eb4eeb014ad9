#include "auto_window.h"

#include "convert_error.h"
#include "credit_bar.h"
#include "event_boundary.h"
#include "main_window.h"
#include "services.h"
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

// The three edits of a row, left to right, each under its label. The rest-time edit covers
// the middle of the panel, where the panel's own caption is.
struct Column {
    const char* caption;
    const char* designText;
    int x;
    int width;
};
constexpr std::array<Column, 3> columns = {{{"Laufzeit", "Edit1", 108, 84},
                                            {"Ruhezeit", "Edit2", 200, 92},
                                            {"Anzahl der Laufzeiten", "Edit3", 304, 137}}};

// Per output, the numbers of its run-time, rest-time and run-count edits.
constexpr std::array<std::array<int, 3>, 8> editNumbers = {{{1, 2, 3},
                                                            {6, 4, 5},
                                                            {9, 7, 8},
                                                            {12, 10, 11},
                                                            {15, 13, 14},
                                                            {18, 16, 17},
                                                            {21, 19, 20},
                                                            {24, 22, 23}}};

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

TAuto::TAuto(Services& services, TForm1& form1)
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
    const std::array<QCheckBox**, 8> selections = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,
                                                   &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
    const std::array<QLabel**, 8> panels = {&Panel1, &Panel2, &Panel3, &Panel4,
                                            &Panel5, &Panel6, &Panel7, &Panel8};
    const std::array<QLabel**, 24> labels = {
        &Label1,  &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,  &Label8,
        &Label9,  &Label10, &Label11, &Label12, &Label13, &Label14, &Label15, &Label16,
        &Label17, &Label18, &Label19, &Label20, &Label21, &Label22, &Label23, &Label24};
    const std::array<QLineEdit**, 24> edits = {
        &Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,
        &Edit9,  &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16,
        &Edit17, &Edit18, &Edit19, &Edit20, &Edit21, &Edit22, &Edit23, &Edit24};
    const std::array<Timer*, 16> timers = {
        &Timer1, &Timer2,  &Timer3,  &Timer4,  &Timer5,  &Timer6,  &Timer7,  &Timer8,
        &Timer9, &Timer10, &Timer11, &Timer12, &Timer13, &Timer14, &Timer15, &Timer16};

    for (int n = 1; n <= 8; ++n) {
        // Every panel carries the caption "Panel1", hidden behind the rest-time edit.
        auto* panel = new QLabel(QStringLiteral("Panel1"), this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(n));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAlignment(Qt::AlignCenter);
        panel->setGeometry(margin, margin + (n - 1) * rowPitch, panelWidth, panelHeight);
        *panels[n - 1] = panel;

        auto* selection = new QCheckBox(QStringLiteral("Anschluss %1").arg(n), panel);
        selection->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        selection->setGeometry(margin, fieldTop, 96, fieldHeight);
        *selections[n - 1] = selection;

        std::array<QLineEdit*, 3> rowEdits{};
        for (int k = 0; k < 3; ++k) {
            const Column& column = columns[k];
            const QString caption = QString::fromUtf8(column.caption);
            const int number = editNumbers[n - 1][k];

            auto* label = new QLabel(caption, panel);
            label->setObjectName(QStringLiteral("Label%1").arg(3 * n - 2 + k));
            label->setGeometry(column.x, captionTop, column.width, fieldTop - captionTop);
            *labels[3 * n - 3 + k] = label;

            auto* edit = new QLineEdit(QString::fromUtf8(column.designText), panel);
            edit->setObjectName(QStringLiteral("Edit%1").arg(number));
            edit->setAccessibleName(QStringLiteral("%1 Anschluss %2").arg(caption).arg(n));
            edit->setMaxLength(std::numeric_limits<int>::max());
            edit->setGeometry(column.x, fieldTop, column.width, fieldHeight);
            label->setBuddy(edit);
            *edits[number - 1] = edit;
            m_edits[number - 1] = edit;
            rowEdits[k] = edit;
        }

        m_rows[n - 1] = CycleRow{
            n, selection, rowEdits[0], rowEdits[1], timers[2 * n - 2], timers[2 * n - 1], n == 1};
    }

    const int buttonWidth = 100;
    const int buttonX = margin + panelWidth + (clientWidth - margin - panelWidth - buttonWidth) / 2;
    Button1 = new QPushButton(QStringLiteral("löschen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button1->setGeometry(buttonX, 16, buttonWidth, 28);
    Button2 = new QPushButton(QStringLiteral("O.K."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button2->setGeometry(buttonX, 52, buttonWidth, 28);
    connect(Button1, &QPushButton::clicked, this, services.events.wrap([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, services.events.wrap([this] { Button2Click(); }));

    StatusBar1 = createCreditBar(this);
    const int barHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, clientHeight - barHeight, clientWidth, barHeight);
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

QLineEdit* TAuto::runCountEdit(const CycleRow& row) const
{
    return m_edits[editNumbers[row.output - 1][2] - 1];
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
    runsLeft = runLimit(runCountEdit(row));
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
