#include "time_window.h"

#include "control_settings.h"
#include "credit_bar.h"
#include "event_boundary.h"
#include "named_controls.h"
#include "schedule.h"
#include "services.h"
#include "settings.h"
#include "settings_keys.h"
#include "time_switch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <functional>

namespace {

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

// Output n's start panel is Panel<n>; the end panels follow the start panels' order from the
// second row on, and the first row's comes last. Its boxes and edits are named as the row's
// table names them.
int endPanelNumber(int output)
{
    return output == 1 ? 16 : output + 7;
}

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
// The named click handler of each output's every-day box.
constexpr std::array<void (TTime1::*)(), outputCount> everyDayClicks = {
    &TTime1::CheckBox9Click,  &TTime1::CheckBox10Click, &TTime1::CheckBox11Click,
    &TTime1::CheckBox12Click, &TTime1::CheckBox13Click, &TTime1::CheckBox14Click,
    &TTime1::CheckBox15Click, &TTime1::CheckBox16Click};

// The panels of a row: start, end, and how the row switches.
enum class PanelOf { Start, End, Rule };

// Where a field of a row stands: in which panel, at a place of its grid, with its caption (a
// box's text, an edit's name for assistive tools).
struct FieldPlace {
    const char* field;
    PanelOf panel;
    int row;
    int column;
    int columnSpan;
    const char* caption;
};
constexpr std::array<FieldPlace, TimeRow::fieldCount> places = {{
    {"TimeSwitch", PanelOf::Start, 2, 0, 3, QT_TRANSLATE_NOOP("TTime1", "Anschluss %1")},
    {"EveryDay", PanelOf::Start, 1, 0, 1, QT_TRANSLATE_NOOP("TTime1", "jeden Tag Anschluss %1")},
    {"Start", PanelOf::Start, 1, 1, 1, QT_TRANSLATE_NOOP("TTime1", "Startzeit Anschluss %1")},
    {"StartDate", PanelOf::Start, 1, 2, 1, QT_TRANSLATE_NOOP("TTime1", "Startdatum Anschluss %1")},
    {"End", PanelOf::End, 1, 1, 1, QT_TRANSLATE_NOOP("TTime1", "Endzeit Anschluss %1")},
    {"EndDate", PanelOf::End, 1, 2, 1, QT_TRANSLATE_NOOP("TTime1", "Enddatum Anschluss %1")},
    {"Action", PanelOf::Rule, 1, 0, 1, QT_TRANSLATE_NOOP("TTime1", "Schaltart Anschluss %1")},
    {"Days", PanelOf::Rule, 1, 1, 4, QT_TRANSLATE_NOOP("TTime1", "Wochentage Anschluss %1")},
    {"StartNotBefore", PanelOf::Rule, 2, 1, 1,
     QT_TRANSLATE_NOOP("TTime1", "Start nicht vor, Anschluss %1")},
    {"StartNotAfter", PanelOf::Rule, 2, 2, 1,
     QT_TRANSLATE_NOOP("TTime1", "Start nicht nach, Anschluss %1")},
    {"EndNotBefore", PanelOf::Rule, 2, 3, 1,
     QT_TRANSLATE_NOOP("TTime1", "Ende nicht vor, Anschluss %1")},
    {"EndNotAfter", PanelOf::Rule, 2, 4, 1,
     QT_TRANSLATE_NOOP("TTime1", "Ende nicht nach, Anschluss %1")},
}};

const FieldPlace& placeOf(const RowField<TimeRow>& field)
{
    for (const FieldPlace& place : places)
        if (qstrcmp(place.field, field.key) == 0)
            return place;
    Q_UNREACHABLE();
}

// The actions a row can take, as the file writes them, with what the window shows.
struct ActionChoice {
    QString (*value)();
    const char* text;
};
constexpr std::array<ActionChoice, 3> actionChoices = {{
    {&TimeRow::switchOn, QT_TRANSLATE_NOOP("TTime1", "an, Ende aus")},
    {&TimeRow::switchOff, QT_TRANSLATE_NOOP("TTime1", "aus, Ende an")},
    {&TimeRow::toggle, QT_TRANSLATE_NOOP("TTime1", "umschalten")},
}};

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

    resize(windowWidth, windowHeight);
    connect(&timeSwitch, &TimeSwitch::rowChanged, this, &TTime1::showRow);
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

QGridLayout* TTime1::buildRows()
{
    auto* body = new QGridLayout;
    body->setVerticalSpacing(rowSpacing);
    for (int n = 1; n <= outputCount; ++n)
        buildRow(n, body);

    Button2 = new QPushButton(tr("O.K."), this);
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
    RowControls& row = m_rows[n - 1];
    QFrame* start = placeControl(*this, panels, "Panel", n, panel(this));
    QFrame* end = placeControl(*this, panels, "Panel", endPanelNumber(n), panel(this));
    // Each panel: its title, and the captions of its time and date columns.
    struct Panel {
        QFrame* frame;
        QGridLayout* grid;
        std::array<QLabel*, 3> captions;
    };
    const auto makePanel = [this](QFrame* frame, const QString& title) {
        QGridLayout* grid = panelLayout(frame, title);
        Panel made{frame,
                   grid,
                   {nullptr, new QLabel(tr("Uhrzeit"), frame), new QLabel(tr("Datum"), frame)}};
        grid->addWidget(made.captions[1], 0, 1);
        grid->addWidget(made.captions[2], 0, 2);
        return made;
    };
    const Panel startPanel = makePanel(start, tr("Start"));
    const Panel endPanel = makePanel(end, tr("Ende"));
    QFrame* rule = panel(this);
    rule->setObjectName(QStringLiteral("Panel%1").arg(panels.size() + std::size_t(n)));
    const Panel rulePanel{rule, panelLayout(rule, tr("Schaltart")), {}};
    const auto& fields = TimeRow::fields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const FieldPlace& place = placeOf(fields[k]);
        const Panel& in = place.panel == PanelOf::Start ? startPanel
                          : place.panel == PanelOf::End ? endPanel
                                                        : rulePanel;
        row[k] = fieldControl(n, fields[k], in.frame);
        in.grid->addWidget(row[k], place.row, place.column, 1, place.columnSpan);
        // The caption above an edit names it for the keyboard.
        if (place.row == 1 && std::size_t(place.column) < in.captions.size())
            if (QLabel* caption = in.captions.at(std::size_t(place.column)))
                caption->setBuddy(row[k]);
    }
    QGridLayout* endGrid = endPanel.grid;
    endGrid->setRowStretch(2, 1);
    fixSize(start, startPanelSize);
    fixSize(end, endPanelSize);
    body->addWidget(start, n - 1, 0);
    body->addWidget(end, n - 1, 1);
    body->addWidget(rule, n - 1, 2);

    showRow(n);
    passOn(n, row);
}

QWidget* TTime1::fieldControl(int n, const RowField<TimeRow>& field, QWidget* parent)
{
    const QString caption = tr(placeOf(field).caption).arg(n);
    const int number = field.control.number(n);
    if (std::holds_alternative<bool TimeRow::*>(field.member)) {
        // The every-day box shows only "jeden Tag"; its full name is for assistive tools.
        const bool everyDay = std::get<bool TimeRow::*>(field.member) == &TimeRow::everyDay;
        auto* box = new QCheckBox(everyDay ? tr("jeden Tag") : caption, parent);
        if (everyDay)
            box->setAccessibleName(caption);
        return placeControl(*this, checkBoxes, "CheckBox", number, box);
    }
    if (field.kind == FieldKind::Action) {
        auto* choice = new QComboBox(parent);
        for (const ActionChoice& action : actionChoices)
            choice->addItem(tr(action.text), action.value());
        choice->setAccessibleName(caption);
        choice->setObjectName(field.control.name(n));
        return choice;
    }
    const QString design = TimeRow().*std::get<QString TimeRow::*>(field.member);
    auto* edit = new QLineEdit(design, parent);
    // Room for a whole time or date, though any length may be typed.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(design) + momentEditPadding);
    edit->setAccessibleName(caption);
    if (!field.legacy) {
        edit->setObjectName(field.control.name(n));
        return edit;
    }
    return placeControl(*this, edits, "Edit", number, edit);
}

void TTime1::passOn(int n, const RowControls& row)
{
    const auto& fields = TimeRow::fields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (const auto flag = std::get_if<bool TimeRow::*>(&fields[k].member)) {
            auto* box = static_cast<QCheckBox*>(row[k]);
            if (*flag == &TimeRow::everyDay) {
                // A change of the checked flag runs the click handler, whether by the user or
                // by code.
                const auto handler = everyDayClicks[n - 1];
                connect(box, &QCheckBox::toggled, this,
                        m_services.events.wrap([this, handler] { (this->*handler)(); }));
            } else {
                // Ticking a row that cannot switch shows why in the error box.
                connect(box, &QCheckBox::toggled, this, [this, n, member = *flag](bool checked) {
                    m_services.events.run([&] { setField(n, member, checked); });
                });
            }
            continue;
        }
        const auto member = std::get<QString TimeRow::*>(fields[k].member);
        if (auto* choice = qobject_cast<QComboBox*>(row[k])) {
            connect(choice, &QComboBox::activated, this,
                    m_services.events.wrap([this, n, choice, member] {
                        setField(n, member, choice->currentData().toString());
                    }));
            continue;
        }
        // What is typed is the time switch's text at once, confirmed or not.
        connect(static_cast<QLineEdit*>(row[k]), &QLineEdit::textChanged, this,
                [this, n, member](const QString& text) { setField(n, member, text); });
    }
}

template <class Value> void TTime1::setField(int output, Value TimeRow::*member, const Value& value)
{
    TimeRow row = m_timeSwitch.row(output);
    row.*member = value;
    m_timeSwitch.setRow(output, std::move(row));
}

void TTime1::showRow(int output)
{
    const TimeRow& shown = m_timeSwitch.row(output);
    const RowControls& row = m_rows.at(output - 1);
    const auto& fields = TimeRow::fields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (const auto flag = std::get_if<bool TimeRow::*>(&fields[k].member)) {
            static_cast<QCheckBox*>(row[k])->setChecked(shown.**flag);
            continue;
        }
        const QString& text = shown.*std::get<QString TimeRow::*>(fields[k].member);
        if (auto* choice = qobject_cast<QComboBox*>(row[k])) {
            // A text of the settings file that is no action stays as it was, to be corrected.
            if (choice->findData(text) < 0)
                choice->addItem(text, text);
            choice->setCurrentIndex(choice->findData(text));
            continue;
        }
        auto* edit = static_cast<QLineEdit*>(row[k]);
        // Only a text that differs, so that typing keeps its place in the edit.
        if (edit->text() != text)
            edit->setText(text);
        // An every-day row's dates follow the clock and are not typed.
        if (fields[k].kind == FieldKind::Date)
            edit->setEnabled(!shown.everyDay);
    }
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
