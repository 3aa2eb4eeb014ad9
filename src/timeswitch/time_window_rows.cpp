#include "time_window.h"

#include "clock.h"
#include "day_box.h"
#include "eliding_label.h"
#include "event_boundary.h"
#include "fit_edit_to_texts.h"
#include "named_controls.h"
#include "services.h"
#include "sun_time.h"
#include "time_switch.h"
#include "widest_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

// The rows of the window: their panels and controls, made from the time row's table, shown from
// the time switch and fitted to the texts of the locale and the language.

namespace {

// Rows at a pitch of 64 pixels at the least.
constexpr int rowSpacing = 7;
constexpr QSize startPanelSize(209, 57);
constexpr QSize endPanelSize(177, 57);
constexpr QMargins panelMargins(3, 1, 3, 1);
constexpr int panelSpacing = 3;
constexpr int memoCharacters = 20;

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

// The two panels of a row: the start with the row's boxes and how it switches, and the end with
// what comes next.
enum class PanelOf { Start, End };

// The columns of both panels, each captioned in the panel's first line: the panel's title over
// its boxes, then the moment's time and date and the limits of its time.
constexpr std::array<const char*, 4> columnCaptions = {
    QT_TRANSLATE_NOOP("TTime1", "Uhrzeit"), QT_TRANSLATE_NOOP("TTime1", "Datum"),
    QT_TRANSLATE_NOOP("TTime1", "nicht vor"), QT_TRANSLATE_NOOP("TTime1", "nicht nach")};
constexpr int columnCount = 1 + int(columnCaptions.size());

// Where a field of a row stands: in which panel, at a place of its grid, with its caption (a
// box's text, a control's name for assistive tools).
struct FieldPlace {
    const char* field;
    PanelOf panel;
    int row;
    int column;
    int columnSpan;
    const char* caption;
};
constexpr std::array<FieldPlace, TimeRow::fieldCount> places = {{
    {"TimeSwitch", PanelOf::Start, 2, 0, 1, QT_TRANSLATE_NOOP("TTime1", "Anschluss %1")},
    {"EveryDay", PanelOf::Start, 1, 0, 1, QT_TRANSLATE_NOOP("TTime1", "jeden Tag Anschluss %1")},
    {"Start", PanelOf::Start, 1, 1, 1, QT_TRANSLATE_NOOP("TTime1", "Startzeit Anschluss %1")},
    {"StartDate", PanelOf::Start, 1, 2, 1, QT_TRANSLATE_NOOP("TTime1", "Startdatum Anschluss %1")},
    {"End", PanelOf::End, 1, 1, 1, QT_TRANSLATE_NOOP("TTime1", "Endzeit Anschluss %1")},
    {"EndDate", PanelOf::End, 1, 2, 1, QT_TRANSLATE_NOOP("TTime1", "Enddatum Anschluss %1")},
    {"Action", PanelOf::Start, 2, 1, 1, QT_TRANSLATE_NOOP("TTime1", "Schaltart Anschluss %1")},
    {"Days", PanelOf::Start, 2, 2, 3, QT_TRANSLATE_NOOP("TTime1", "Wochentage Anschluss %1")},
    {"StartNotBefore", PanelOf::Start, 1, 3, 1,
     QT_TRANSLATE_NOOP("TTime1", "Start nicht vor, Anschluss %1")},
    {"StartNotAfter", PanelOf::Start, 1, 4, 1,
     QT_TRANSLATE_NOOP("TTime1", "Start nicht nach, Anschluss %1")},
    {"EndNotBefore", PanelOf::End, 1, 3, 1,
     QT_TRANSLATE_NOOP("TTime1", "Ende nicht vor, Anschluss %1")},
    {"EndNotAfter", PanelOf::End, 1, 4, 1,
     QT_TRANSLATE_NOOP("TTime1", "Ende nicht nach, Anschluss %1")},
}};
// The line of the end panel that tells what comes next.
constexpr int nextMomentsRow = 2;

const FieldPlace& placeOf(const RowField<TimeRow>& field)
{
    for (const FieldPlace& place : places)
        if (qstrcmp(place.field, field.key) == 0)
            return place;
    Q_UNREACHABLE();
}

// A selected row's next start and end, each a date and a time.
constexpr const char* nextStartAndEnd = QT_TRANSLATE_NOOP("TTime1", "nächster Start %1, Ende %2");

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

QString translated(const char* text)
{
    return QCoreApplication::translate("TTime1", text);
}

// A start or end as the clock face shows it: the date, then the time.
QString momentText(const QLocale& locale, const QDateTime& moment)
{
    return shortDateText(locale, moment.date()) + u' ' + longTimeText(locale, moment.time());
}

// What a selected row does next, and why it switches no more where it does not.
QString nextMomentsText(const TimeSwitch::Next& next, const QLocale& locale)
{
    QString text;
    if (next.start && next.end)
        text = translated(nextStartAndEnd)
                   .arg(momentText(locale, *next.start), momentText(locale, *next.end));
    else if (next.start)
        text = translated(QT_TRANSLATE_NOOP("TTime1", "nächster Start %1"))
                   .arg(momentText(locale, *next.start));
    else if (next.end)
        text = translated(QT_TRANSLATE_NOOP("TTime1", "nächstes Ende %1"))
                   .arg(momentText(locale, *next.end));
    if (next.remark.isEmpty())
        return text;
    return text.isEmpty() ? next.remark : text + QStringLiteral("; ") + next.remark;
}

// Every shape of a sun moment as the file writes it, with the longest offset.
QStringList sunTimeShapes()
{
    constexpr int longestOffsetSeconds = -(23 * 3600 + 59 * 60);
    QStringList shapes;
    for (const SunEvent event :
         {SunEvent::Sunrise, SunEvent::Sunset, SunEvent::Dawn, SunEvent::Dusk})
        shapes << SunTime(event, longestOffsetSeconds).text();
    return shapes;
}

QFrame* panel(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return frame;
}

QGridLayout* panelLayout(QFrame* frame, const QString& title)
{
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(panelMargins);
    grid->setHorizontalSpacing(panelSpacing);
    grid->setVerticalSpacing(0);
    grid->addWidget(new QLabel(title, frame), 0, 0);
    for (int column = 1; column < columnCount; ++column)
        grid->setColumnStretch(column, 1);
    return grid;
}

} // namespace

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
    // Room for a time or date a line; a wider window gives it more.
    Memo1->setMinimumWidth(Memo1->fontMetrics().averageCharWidth() * memoCharacters);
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
    // Each panel: its grid, and the captions of its columns, which name the edits below them
    // for the keyboard.
    struct Panel {
        QGridLayout* grid;
        std::array<QLabel*, columnCount> captions;
    };
    const auto makePanel = [](QFrame* frame, const QString& title) {
        Panel made{panelLayout(frame, title), {}};
        for (int column = 1; column < columnCount; ++column) {
            auto* caption =
                new QLabel(translated(columnCaptions.at(std::size_t(column - 1))), frame);
            made.grid->addWidget(caption, 0, column);
            made.captions.at(std::size_t(column)) = caption;
        }
        return made;
    };
    const Panel startPanel = makePanel(start, tr("Start"));
    const Panel endPanel = makePanel(end, tr("Ende"));
    const auto& fields = TimeRow::fields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const FieldPlace& place = placeOf(fields[k]);
        const bool inStart = place.panel == PanelOf::Start;
        const Panel& in = inStart ? startPanel : endPanel;
        row[k] = fieldControl(n, fields[k], inStart ? start : end);
        in.grid->addWidget(row[k], place.row, place.column, 1, place.columnSpan);
        if (place.row == 1)
            if (QLabel* caption = in.captions.at(std::size_t(place.column)))
                caption->setBuddy(row[k]);
    }
    auto* next = new ElidingLabel(end);
    next->setObjectName(QStringLiteral("NextMoments%1").arg(n));
    next->setAccessibleName(tr("Nächste Schaltzeiten Anschluss %1").arg(n));
    endPanel.grid->addWidget(next, nextMomentsRow, 0, 1, columnCount);
    m_nextMoments.at(std::size_t(n - 1)) = next;
    body->addWidget(start, n - 1, 0);
    body->addWidget(end, n - 1, 1);

    showRow(n);
    passOn(n, row);
}

QWidget* TTime1::fieldControl(int n, const RowField<TimeRow>& field, QWidget* parent)
{
    const QString caption = translated(placeOf(field).caption).arg(n);
    const int number = field.control.number(n);
    if (std::holds_alternative<bool TimeRow::*>(field.member)) {
        // The every-day box shows only "jeden Tag"; its full name is for assistive tools.
        const bool everyDay = std::get<bool TimeRow::*>(field.member) == &TimeRow::everyDay;
        auto* box = new QCheckBox(everyDay ? tr("jeden Tag") : caption, parent);
        if (everyDay)
            box->setAccessibleName(caption);
        return placeControl(*this, checkBoxes, "CheckBox", number, box);
    }
    QWidget* control = nullptr;
    if (field.kind == FieldKind::Action) {
        auto* choice = new QComboBox(parent);
        // A text of the settings file that is no action is added as it is: the box grows.
        choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const ActionChoice& action : actionChoices)
            choice->addItem(translated(action.text), action.value());
        control = choice;
    } else if (field.kind == FieldKind::Weekdays) {
        control = new DayBox(m_services.clock.locale(), parent);
    } else {
        control = new QLineEdit(TimeRow().*std::get<QString TimeRow::*>(field.member), parent);
    }
    control->setAccessibleName(caption);
    if (field.legacy)
        return placeControl(*this, edits, "Edit", number, static_cast<QLineEdit*>(control));
    control->setObjectName(field.control.name(n));
    return control;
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
        if (auto* days = qobject_cast<DayBox*>(row[k])) {
            connect(days, &DayBox::textEdited, this,
                    [this, n, member](const QString& text) { setField(n, member, text); });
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
            if (choice->findData(text) < 0) {
                choice->addItem(text, text);
                if (m_fittedTo)
                    fitPanels();
            }
            choice->setCurrentIndex(choice->findData(text));
            continue;
        }
        if (auto* days = qobject_cast<DayBox*>(row[k])) {
            if (days->text() != text)
                days->setText(text);
            // The days of the week matter only to an every-day row.
            days->setEnabled(shown.everyDay);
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

void TTime1::showNextMoments()
{
    const QLocale locale = m_services.clock.locale();
    std::array<QString, outputCount> texts;
    for (const TimeSwitch::Next& next : m_timeSwitch.nextMoments())
        texts.at(std::size_t(next.output - 1)) = nextMomentsText(next, locale);
    for (std::size_t n = 0; n < texts.size(); ++n)
        m_nextMoments.at(n)->setText(texts.at(n));
}

void TTime1::FormActivate()
{
    followLocale();
}

void TTime1::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    // The clock has read the new regional settings before any window hears of them.
    if (event->type() == QEvent::LocaleChange)
        followLocale();
}

void TTime1::followLocale()
{
    const QLocale locale = m_services.clock.locale();
    if (m_fittedTo == locale)
        return;
    m_fittedTo = locale;
    const QStringList times = longTimeShapes(locale);
    const QStringList dates = shortDateShapes(locale);
    const QStringList startsAndEnds = times + sunTimeShapes();
    const auto& fields = TimeRow::fields();
    for (const RowControls& row : m_rows) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            switch (fields[k].kind) {
            case FieldKind::Time:
                fitEditToTexts(*static_cast<QLineEdit*>(row[k]), startsAndEnds, locale);
                break;
            case FieldKind::Limit:
                fitEditToTexts(*static_cast<QLineEdit*>(row[k]), times, locale);
                break;
            case FieldKind::Date:
                fitEditToTexts(*static_cast<QLineEdit*>(row[k]), dates, locale);
                break;
            case FieldKind::Weekdays:
                static_cast<DayBox*>(row[k])->setDayLocale(locale);
                break;
            default:
                break;
            }
        }
    }
    // Room for a start and an end of the widest shapes; a longer remark ends in "…", whole in
    // the label's tool tip.
    for (ElidingLabel* next : m_nextMoments) {
        const QFontMetrics metrics(next->font());
        const QString moment =
            widestText(metrics, dates, locale) + u' ' + widestText(metrics, times, locale);
        const QString widest = translated(nextStartAndEnd).arg(moment, moment);
        const QMargins margins = next->contentsMargins();
        next->setMinimumWidth(metrics.horizontalAdvance(widest) + margins.left() + margins.right() +
                              2 * next->margin());
    }
    fitPanels();
    showNextMoments();
}

void TTime1::fitPanels()
{
    // The start panels share the width the widest needs, the end panels likewise, and both
    // the height the highest needs; none is smaller than designed.
    const auto startPanel = [this](int n) { return this->*panels.at(std::size_t(n - 1)); };
    const auto endPanel = [this](int n) {
        return this->*panels.at(std::size_t(endPanelNumber(n) - 1));
    };
    QSize start = startPanelSize;
    QSize end = endPanelSize;
    for (int n = 1; n <= outputCount; ++n) {
        start = start.expandedTo(startPanel(n)->minimumSizeHint());
        end = end.expandedTo(endPanel(n)->minimumSizeHint());
    }
    const int height = qMax(start.height(), end.height());
    for (int n = 1; n <= outputCount; ++n) {
        startPanel(n)->setFixedSize(start.width(), height);
        endPanel(n)->setFixedSize(end.width(), height);
    }
}
