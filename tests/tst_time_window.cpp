#include "clock.h"
#include "control_names.h"
#include "day_box.h"
#include "eliding_label.h"
#include "fixture.h"
#include "language.h"
#include "led_button.h"
#include "log_lines.h"
#include "main_window.h"
#include "place.h"
#include "refresh_interval_dialog.h"
#include "time_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QToolButton>

namespace {

// A start or end moment as the user types it.
struct Moment {
    QString time;
    QString date;
};

TTime1& timeWindow(Fixture& fixture)
{
    return fixture.program->Time1();
}

// Types output n's start and end moments and ticks its selection box.
void plan(Fixture& fixture, int output, const Moment& start, const Moment& end)
{
    TTime1& window = timeWindow(fixture);
    const TimeRowNames& names = timeRowNames[output - 1];
    (window.*names.startTime)->setText(start.time);
    (window.*names.startDate)->setText(start.date);
    (window.*names.endTime)->setText(end.time);
    (window.*names.endDate)->setText(end.date);
    (window.*names.selection)->setChecked(true);
}

void setTimeControl(Fixture& fixture, bool on)
{
    fixture.form1().CheckBox10->setChecked(on);
}

const QString today = QStringLiteral("15.12.26");

// The program in a language under regional settings, from the moment its clock face shows the
// day.
class RegionalProgram {
public:
    RegionalProgram(const QString& language, const QString& locale)
        : m_translations(language)
        , regional(locale)
        , fixture(false)
    {
        m_translations.install();
        fixture.clock.setLocale(regional);
        fixture.start();
        fixture.advance(1100);
    }

private:
    Translations m_translations;

public:
    const QLocale regional;
    Fixture fixture;
};

// Output n's controls that the window added to the designed ones, by the names the row's table
// gives them.
QComboBox* actionBox(TTime1& window, int output)
{
    return window.findChild<QComboBox*>(QStringLiteral("ComboBox%1").arg(output));
}

DayBox* dayBox(TTime1& window, int output)
{
    return window.findChild<DayBox*>(QStringLiteral("DayBox%1").arg(output));
}

QLineEdit* limitEdit(TTime1& window, const char* key, int output)
{
    for (const RowField<TimeRow>& field : TimeRow::fields())
        if (qstrcmp(field.key, key) == 0)
            return window.findChild<QLineEdit*>(field.control.name(output));
    return nullptr;
}

ElidingLabel* nextMoments(TTime1& window, int output)
{
    return window.findChild<ElidingLabel*>(QStringLiteral("NextMoments%1").arg(output));
}

// The day buttons' captions from left to right, as the user sees them.
QStringList dayCaptions(DayBox& box)
{
    QList<QToolButton*> buttons = box.findChildren<QToolButton*>();
    std::sort(buttons.begin(), buttons.end(),
              [](const QToolButton* a, const QToolButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (const QToolButton* button : buttons)
        captions << button->text();
    return captions;
}

// The days whose buttons are ticked, by their names in the file.
QStringList tickedDays(DayBox& box)
{
    QStringList days;
    for (int day = 1; day <= 7; ++day)
        if (box.button(day)->isChecked())
            days << box.button(day)->objectName();
    return days;
}

// The width in which a line edit shows its text without scrolling, as QLineEdit draws it: the
// style's contents rectangle less the text margins, two pixels on each side and the cursor.
int textRoom(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2 - 2;
}

// The widest width of the texts in the font, with every digit of a text as any one digit.
int widestWidth(const QFontMetrics& metrics, const QStringList& texts)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    int widest = 0;
    for (const QString& text : texts)
        for (int d = 0; d <= 9; ++d)
            widest =
                qMax(widest,
                     metrics.horizontalAdvance(QString(text).replace(digit, QString::number(d))));
    return widest;
}

} // namespace

// The time-switch window as a view of the time switch: its controls and names, what is typed
// and ticked reaching the time switch and its rows shown, the every-day boxes locking the dates,
// and the watchers going on while the window is shown. The watchers themselves are tested on
// the engine alone.
class TestTimeWindow : public QObject {
    Q_OBJECT
private slots:
    void window();
    void namesAndAccessibleNames();
    void typedTextsAndTicksReachTheTimeSwitch_data();
    void typedTextsAndTicksReachTheTimeSwitch();
    void switchAndLedsDriveTheTimeSwitch();
    void everyDayCopiesTodaysDateAndLocksTheDates();
    void everyDayDatesFollowTheDateLabel();
    void watchersRunWhileWindowIsShownAndAfterOk();
    void actionsReachTheTimeSwitch();
    void dayButtonsShowAndTakeTheDays_data();
    void dayButtonsShowAndTakeTheDays();
    void daysThatNameNoDaysAreKept();
    void limitsReachTheTimeSwitch();
    void tickingARowThatCannotSwitchSaysWhy_data();
    void tickingARowThatCannotSwitchSaysWhy();
    void eachRowTellsWhatComesNext_data();
    void eachRowTellsWhatComesNext();
    void everyTextFits_data();
    void everyTextFits();
    void followsOtherRegionalSettings();
};

void TestTimeWindow::window()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    QCOMPARE(window.objectName(), QStringLiteral("Time1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zeitschaltung"));
    // 607 by 593 pixels, or more where the texts need it.
    QVERIFY(window.width() >= 607);
    QVERIFY(window.height() >= 593);
    QCOMPARE(window.Datei1->title(), QStringLiteral("Datei"));
    QCOMPARE(window.ffnen1->text(), QStringLiteral("Öffnen"));
    QCOMPARE(window.Speicher1->text(), QStringLiteral("Speicher"));
    QCOMPARE(window.Datei1->actions(), (QList<QAction*>{window.ffnen1, window.Speicher1}));
    QCOMPARE(window.Button2->text(), QStringLiteral("O.K."));
    QCOMPARE(window.Memo1->toPlainText(), QStringLiteral("\n"));
    QCOMPARE(window.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(window.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(window.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!window.Memo1->isReadOnly());
    QCOMPARE(window.SaveDialog1.fileName(), QString());
    QCOMPARE(window.OpenDialog1.fileName(), QString());
    for (int n = 1; n <= 8; ++n) {
        const TimeRowNames& names = timeRowNames[n - 1];
        QCOMPARE((window.*names.selection)->text(), QStringLiteral("Anschluss %1").arg(n));
        QVERIFY(!(window.*names.selection)->isChecked());
        QCOMPARE((window.*names.everyDay)->text(), QStringLiteral("jeden Tag"));
        QVERIFY(!(window.*names.everyDay)->isChecked());
        for (QLineEdit* edit : {window.*names.startTime, window.*names.endTime}) {
            QCOMPARE(edit->text(), QStringLiteral("00:00:00"));
            QVERIFY(edit->isEnabled());
        }
        for (QLineEdit* edit : {window.*names.startDate, window.*names.endDate}) {
            QCOMPARE(edit->text(), QStringLiteral("00.00.00"));
            QVERIFY(edit->isEnabled());
        }
        for (const Timer* watcher :
             {&fixture.core().timeSwitch.startWatcher(n), &fixture.core().timeSwitch.endWatcher(n)})
            QCOMPARE(watcher->interval(), quint32(1000));
        // 209 and 177 by 57 pixels, or more where the texts need it, every row alike, at a
        // pitch of the panels' height and 7 pixels.
        QVERIFY((window.*names.startPanel)->height() >= 57);
        QVERIFY((window.*names.startPanel)->width() >= 209);
        QVERIFY((window.*names.endPanel)->width() >= 177);
        QCOMPARE((window.*names.startPanel)->size(), window.Panel1->size());
        QCOMPARE((window.*names.endPanel)->size(), window.Panel16->size());
        QCOMPARE((window.*names.endPanel)->height(), window.Panel1->height());
        window.layout()->activate();
        QCOMPARE((window.*names.startPanel)->y() - window.Panel1->y(),
                 (n - 1) * (window.Panel1->height() + 7));
        QCOMPARE((window.*names.endPanel)->y(), (window.*names.startPanel)->y());
        QVERIFY((window.*names.startPanel)->isAncestorOf(window.*names.everyDay));
        QVERIFY((window.*names.startPanel)->isAncestorOf(window.*names.selection));
        QVERIFY((window.*names.endPanel)->isAncestorOf(window.*names.endDate));
        // What the start and end do, on which days an every-day row switches, and the limits
        // of the start's and end's times: none at first.
        QComboBox* action = actionBox(window, n);
        QCOMPARE(action->count(), 3);
        QCOMPARE(action->itemText(0), QStringLiteral("an, Ende aus"));
        QCOMPARE(action->itemText(1), QStringLiteral("aus, Ende an"));
        QCOMPARE(action->itemText(2), QStringLiteral("umschalten"));
        QCOMPARE(action->currentData().toString(), TimeRow::switchOn());
        QVERIFY((window.*names.startPanel)->isAncestorOf(action));
        DayBox* days = dayBox(window, n);
        QVERIFY((window.*names.startPanel)->isAncestorOf(days));
        QCOMPARE(days->text(), QStringLiteral("Mon-Sun"));
        QCOMPARE(tickedDays(*days).size(), 7);
        QVERIFY(!days->isEnabled());
        for (const char* key : {"StartNotBefore", "StartNotAfter"}) {
            QCOMPARE(limitEdit(window, key, n)->text(), QString());
            QVERIFY((window.*names.startPanel)->isAncestorOf(limitEdit(window, key, n)));
        }
        for (const char* key : {"EndNotBefore", "EndNotAfter"}) {
            QCOMPARE(limitEdit(window, key, n)->text(), QString());
            QVERIFY((window.*names.endPanel)->isAncestorOf(limitEdit(window, key, n)));
        }
        QCOMPARE(nextMoments(window, n)->text(), QString());
        QVERIFY((window.*names.endPanel)->isAncestorOf(nextMoments(window, n)));
    }
    // The limits' columns are captioned in both panels, and each caption names the edit below.
    for (QFrame* panel : {window.Panel1, window.Panel16}) {
        QStringList captions;
        for (const QLabel* label : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->buddy())
                captions << label->text() + u'>' + label->buddy()->objectName();
        captions.sort();
        QCOMPARE(captions, panel == window.Panel1
                               ? QStringList({"Datum>Edit13", "Uhrzeit>Edit1", "nicht nach>Edit41",
                                              "nicht vor>Edit33"})
                               : QStringList({"Datum>Edit23", "Uhrzeit>Edit25", "nicht nach>Edit57",
                                              "nicht vor>Edit49"}));
    }
}

void TestTimeWindow::namesAndAccessibleNames()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    for (int n = 1; n <= 32; ++n)
        QVERIFY2(window.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)),
                 qPrintable(QStringLiteral("Edit%1").arg(n)));
    for (int n = 1; n <= 8; ++n) {
        const TimeRowNames& names = timeRowNames[n - 1];
        QCOMPARE((window.*names.selection)->objectName(), QStringLiteral("CheckBox%1").arg(n));
        QCOMPARE((window.*names.everyDay)->objectName(), QStringLiteral("CheckBox%1").arg(n + 8));
        QCOMPARE((window.*names.startPanel)->objectName(), QStringLiteral("Panel%1").arg(n));
        QCOMPARE((window.*names.endPanel)->objectName(),
                 QStringLiteral("Panel%1").arg(n == 1 ? 16 : n + 7));
        QCOMPARE((window.*names.startTime)->accessibleName(),
                 QStringLiteral("Startzeit Anschluss %1").arg(n));
        QCOMPARE((window.*names.startDate)->accessibleName(),
                 QStringLiteral("Startdatum Anschluss %1").arg(n));
        QCOMPARE((window.*names.endTime)->accessibleName(),
                 QStringLiteral("Endzeit Anschluss %1").arg(n));
        QCOMPARE((window.*names.endDate)->accessibleName(),
                 QStringLiteral("Enddatum Anschluss %1").arg(n));
        QCOMPARE((window.*names.everyDay)->accessibleName(),
                 QStringLiteral("jeden Tag Anschluss %1").arg(n));
        QCOMPARE(actionBox(window, n)->accessibleName(),
                 QStringLiteral("Schaltart Anschluss %1").arg(n));
        QCOMPARE(dayBox(window, n)->accessibleName(),
                 QStringLiteral("Wochentage Anschluss %1").arg(n));
        QCOMPARE(dayBox(window, n)->button(1)->accessibleName(), QStringLiteral("Montag"));
        QCOMPARE(limitEdit(window, "StartNotBefore", n)->accessibleName(),
                 QStringLiteral("Start nicht vor, Anschluss %1").arg(n));
        QCOMPARE(limitEdit(window, "EndNotAfter", n)->accessibleName(),
                 QStringLiteral("Ende nicht nach, Anschluss %1").arg(n));
    }
    // Every edit is named as the row's table names its field.
    QStringList tableNames;
    for (int n = 1; n <= 8; ++n)
        for (const RowField<TimeRow>& field : TimeRow::fields())
            tableNames << field.control.name(n);
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        QVERIFY2(tableNames.contains(edit->objectName()), qPrintable(edit->accessibleName()));
}

void TestTimeWindow::typedTextsAndTicksReachTheTimeSwitch_data()
{
    QTest::addColumn<int>("output");
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("output %d", n) << n;
}

// What is typed and ticked in a row is the time switch's at once, and what its row holds
// (restored, opened, a new day) shows in the controls.
void TestTimeWindow::typedTextsAndTicksReachTheTimeSwitch()
{
    QFETCH(int, output);
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    const TimeRowNames& names = timeRowNames[output - 1];
    TimeSwitch& timeSwitch = fixture.core().timeSwitch;

    QTest::keyClicks(window.*names.startTime, QStringLiteral("1"));
    QCOMPARE(timeSwitch.row(output).startTime, QStringLiteral("00:00:001"));
    plan(fixture, output, {"08:00:00", "01.02.27"}, {"09:30:00", "02.02.27"});
    QCOMPARE(timeSwitch.row(output), (TimeRow{true,
                                              false,
                                              "08:00:00",
                                              "01.02.27",
                                              "09:30:00",
                                              "02.02.27",
                                              TimeRow::switchOn(),
                                              TimeRow::everyDayOfTheWeek(),
                                              {},
                                              {},
                                              {},
                                              {}}));
    QTest::mouseClick(window.*names.everyDay, Qt::LeftButton);
    QVERIFY(timeSwitch.row(output).everyDay);

    timeSwitch.setEveryDay(output, false);
    timeSwitch.setEndTime(output, QStringLiteral("10:00:00"));
    timeSwitch.setSelected(output, false);
    QVERIFY(!(window.*names.everyDay)->isChecked());
    QCOMPARE((window.*names.endTime)->text(), QStringLiteral("10:00:00"));
    QVERIFY(!(window.*names.selection)->isChecked());
    for (int n = 1; n <= 8; ++n)
        if (n != output)
            QCOMPARE(timeSwitch.row(n), TimeRow());
}

// The switch "Zeitsteuerung" arms the watchers of the rows ticked in the window; an LED click
// between start and end switches the output off, and the end leaves it off.
void TestTimeWindow::switchAndLedsDriveTheTimeSwitch()
{
    Fixture fixture;
    plan(fixture, 3, {"13:05:13", today}, {"13:05:16", today});
    fixture.log.clear();
    setTimeControl(fixture, true);
    fixture.engine.advanceTo(6000);
    QTest::mouseClick(fixture.form1().ToolButton6, Qt::LeftButton);
    fixture.engine.advanceTo(9000);
    setTimeControl(fixture, false);
    fixture.engine.advanceTo(12000);

    QCOMPARE(fixture.log.lines(),
             (QStringList{cue(0, "ZeitStart"), cue(4500, "A3Start"), port(4500, 4),
                          cue(6000, "A3Ende"), port(6010, 0), cue(9000, "Zeitstop")}));
    QVERIFY(!fixture.form1().CheckBox10->isChecked());
}

void TestTimeWindow::everyDayCopiesTodaysDateAndLocksTheDates()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    window.Edit4->setText(QStringLiteral("13:10:00"));
    window.Edit16->setText(QStringLiteral("01.01.27"));
    window.CheckBox3->setChecked(true);
    setTimeControl(fixture, true);
    fixture.advance(1100);

    window.CheckBox11->setChecked(true);
    QCOMPARE(window.Edit16->text(), today);
    QCOMPARE(window.Edit8->text(), today);
    QVERIFY(!window.Edit16->isEnabled());
    QVERIFY(!window.Edit8->isEnabled());
    QCOMPARE(window.Edit4->text(), QStringLiteral("13:10:00"));
    QCOMPARE(window.Edit11->text(), QStringLiteral("00:00:00"));
    QVERIFY(window.Edit4->isEnabled());
    QVERIFY(window.CheckBox3->isChecked());

    window.Edit16->setText(QStringLiteral("typed"));
    window.CheckBox11->setChecked(false);
    QVERIFY(window.Edit16->isEnabled());
    QVERIFY(window.Edit8->isEnabled());
    QCOMPARE(window.Edit16->text(), QStringLiteral("typed"));
    QCOMPARE(window.Edit8->text(), today);

    // The other rows are not touched.
    QCOMPARE(window.Edit13->text(), QStringLiteral("00.00.00"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("00.00.00"));
}

void TestTimeWindow::everyDayDatesFollowTheDateLabel()
{
    // Ten seconds before midnight; the labels read 23:59:51 15.12.26 from 1010 ms on.
    Fixture fixture(true, QDateTime(QDate(2026, 12, 15), QTime(23, 59, 50)));
    TTime1& window = timeWindow(fixture);
    fixture.advance(1100);
    window.CheckBox9->setChecked(true);
    QCOMPARE(window.Edit13->text(), today);
    QCOMPARE(window.Edit23->text(), today);

    // Midnight.
    fixture.engine.advanceTo(11000);
    QCOMPARE(window.Edit13->text(), QStringLiteral("16.12.26"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("16.12.26"));
    QVERIFY(!window.Edit13->isEnabled());
    QVERIFY(!window.Edit23->isEnabled());

    // A schedule opened meanwhile overwrites the dates until the date changes; a clock step
    // across days renews them.
    window.Edit13->setText(QStringLiteral("01.01.27"));
    fixture.advance(5000);
    QCOMPARE(window.Edit13->text(), QStringLiteral("01.01.27"));
    fixture.clock.step(86'400'000);
    fixture.advance(1000);
    QCOMPARE(window.Edit13->text(), QStringLiteral("17.12.26"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("17.12.26"));

    // Other regional settings: the dates follow the label's new format at the next tick.
    fixture.clock.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    fixture.advance(1000);
    QCOMPARE(fixture.form1().Label4->text(), QStringLiteral("12/17/26"));
    QCOMPARE(window.Edit13->text(), QStringLiteral("12/17/26"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("12/17/26"));

    // Cleared, the box keeps the dates and no longer follows.
    window.CheckBox9->setChecked(false);
    QVERIFY(window.Edit13->isEnabled());
    QVERIFY(window.Edit23->isEnabled());
    fixture.clock.step(86'400'000);
    fixture.advance(1000);
    QCOMPARE(fixture.form1().Label4->text(), QStringLiteral("12/18/26"));
    QCOMPARE(window.Edit13->text(), QStringLiteral("12/17/26"));
    QCOMPARE(window.Edit23->text(), QStringLiteral("12/17/26"));
    // Rows without the box are not touched.
    QCOMPARE(window.Edit15->text(), QStringLiteral("00.00.00"));
    QCOMPARE(window.Edit3->text(), QStringLiteral("00.00.00"));
}

void TestTimeWindow::watchersRunWhileWindowIsShownAndAfterOk()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    plan(fixture, 8, {"13:05:12", today}, {"13:05:16", today});
    setTimeControl(fixture, true);
    fixture.modality.scripts[QStringLiteral("Time1")] = [&](QDialog&) {
        fixture.engine.advanceTo(4000);
        QTest::mouseClick(window.Button2, Qt::LeftButton);
    };
    fixture.engine.advanceTo(500);
    fixture.log.clear();
    fixture.form1().Zeitschalter1->trigger();
    QVERIFY(!window.isVisible());
    fixture.engine.advanceTo(8000);
    QCOMPARE(fixture.log.lines(),
             (QStringList{at(500, "show Time1"), cue(3500, "A8Start"), port(3500, 128),
                          at(4000, "hidden Time1"), cue(7500, "A8Ende"), port(7500, 0)}));
}

// The action picked in a row's box is the row's at once; a text of the settings file that is no
// action shows as it is until the user picks one.
void TestTimeWindow::actionsReachTheTimeSwitch()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    TimeSwitch& timeSwitch = fixture.core().timeSwitch;
    QComboBox* action = actionBox(window, 4);
    QTest::keyClick(action, Qt::Key_Down);
    QCOMPARE(timeSwitch.row(4).action, TimeRow::switchOff());
    QTest::keyClick(action, Qt::Key_Down);
    QCOMPARE(timeSwitch.row(4).action, TimeRow::toggle());
    QCOMPARE(action->currentText(), QStringLiteral("umschalten"));

    TimeRow fromFile = timeSwitch.row(4);
    fromFile.action = QStringLiteral("blink");
    timeSwitch.setRow(4, fromFile);
    QCOMPARE(action->currentText(), QStringLiteral("blink"));
    QCOMPARE(timeSwitch.row(4).action, QStringLiteral("blink"));
    QTest::keyClick(action, Qt::Key_Home);
    QCOMPARE(timeSwitch.row(4).action, TimeRow::switchOn());
    QCOMPARE(action->currentText(), QStringLiteral("an, Ende aus"));
    for (int n : {3, 5})
        QCOMPARE(timeSwitch.row(n), TimeRow());
}

void TestTimeWindow::dayButtonsShowAndTakeTheDays_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("after");
    const QStringList english{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QTest::newRow("de_DE, working days")
        << "de_DE"
        << "Mon-Fri" << QStringList{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}
        << QStringList{"Mon", "Tue", "Wed", "Thu", "Fri"} << "Sat"
        << "Mon-Sat";
    // The week as the user's calendar shows it: from Sunday in the United States.
    QTest::newRow("en_US, the weekend")
        << "en_US"
        << "Sat,Sun" << QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}
        << QStringList{"Sat", "Sun"} << "Sun"
        << "Sat";
    QTest::newRow("en_GB, over the week's end")
        << "en_GB"
        << "fri - mon" << english << QStringList{"Mon", "Fri", "Sat", "Sun"} << "Wed"
        << "Wed,Fri-Mon";
    QTest::newRow("C, every day") << "C"
                                  << "Mon-Sun" << english << english << "Mon"
                                  << "Tue-Sun";
    QTest::newRow("de_DE, the last day cleared")
        << "de_DE"
        << "Tue" << QStringList{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"} << QStringList{"Tue"}
        << "Tue"
        << "";
}

// The days an every-day row switches on, as buttons with the locale's day names from the
// locale's first day of the week: the file's days tick them, and a click is the row's at once.
// They matter only to an every-day row and are locked for the others.
void TestTimeWindow::dayButtonsShowAndTakeTheDays()
{
    QFETCH(QString, locale);
    QFETCH(QString, days);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, ticked);
    QFETCH(QString, click);
    QFETCH(QString, after);
    RegionalProgram program(QStringLiteral("de"), locale);
    Fixture& fixture = program.fixture;
    TTime1& window = timeWindow(fixture);
    TimeSwitch& timeSwitch = fixture.core().timeSwitch;
    TimeRow fromFile = timeSwitch.row(2);
    fromFile.days = days;
    timeSwitch.setRow(2, fromFile);
    window.show();
    DayBox* box = dayBox(window, 2);
    QCOMPARE(dayCaptions(*box), captions);
    QCOMPARE(tickedDays(*box), ticked);
    QVERIFY(!box->isEnabled());
    window.CheckBox10->setChecked(true);
    QVERIFY(box->isEnabled());

    QTest::mouseClick(box->findChild<QToolButton*>(click), Qt::LeftButton);
    QCOMPARE(timeSwitch.row(2).days, after);
    QCOMPARE(box->text(), after);
    // No day at all is no days: the marker says so.
    QCOMPARE(box->marker()->isVisibleTo(box), after.isEmpty());
    QVERIFY(timeSwitch.row(2).everyDay);
    window.CheckBox10->setChecked(false);
    QVERIFY(!box->isEnabled());
    QCOMPARE(timeSwitch.row(2).days, after);
}

// Days from the settings file that name no days stay as they are, marked and told, until the
// user ticks a day; the row says why it cannot switch.
void TestTimeWindow::daysThatNameNoDaysAreKept()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    TimeSwitch& timeSwitch = fixture.core().timeSwitch;
    window.CheckBox9->setChecked(true);
    TimeRow fromFile = timeSwitch.row(1);
    fromFile.days = QStringLiteral("Mon-Fry");
    timeSwitch.setRow(1, fromFile);
    window.show();

    DayBox* box = dayBox(window, 1);
    QCOMPARE(box->text(), QStringLiteral("Mon-Fry"));
    QCOMPARE(tickedDays(*box), QStringList());
    QVERIFY(box->marker()->isVisible());
    const QString why = QStringLiteral(
        "„Fry“ ist kein Wochentag; erlaubt sind Mon, Tue, Wed, Thu, Fri, Sat und Sun.");
    QCOMPARE(timeSwitch.problem(1), why);
    QCOMPARE(box->toolTip(), QStringLiteral("»Mon-Fry« bleibt, bis ein Tag gewählt wird: ") + why);
    QCOMPARE(box->marker()->toolTip(), box->toolTip());
    // Other changes of the row keep it.
    window.Edit1->setText(QStringLiteral("22:00:00"));
    QTest::keyClick(actionBox(window, 1), Qt::Key_Down);
    QCOMPARE(timeSwitch.row(1).days, QStringLiteral("Mon-Fry"));

    QTest::mouseClick(box->button(3), Qt::LeftButton);
    QCOMPARE(timeSwitch.row(1).days, QStringLiteral("Wed"));
    QCOMPARE(tickedDays(*box), QStringList{"Wed"});
    QVERIFY(!box->marker()->isVisible());
    QCOMPARE(timeSwitch.problem(1), QString());
}

// The limits typed under "nicht vor" and "nicht nach" are the row's at once, and the row's
// limits show in them.
void TestTimeWindow::limitsReachTheTimeSwitch()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    TimeSwitch& timeSwitch = fixture.core().timeSwitch;
    for (int n = 1; n <= 8; ++n) {
        limitEdit(window, "StartNotBefore", n)->setText(QStringLiteral("16:00:00"));
        limitEdit(window, "StartNotAfter", n)->setText(QStringLiteral("21:00:00"));
        limitEdit(window, "EndNotBefore", n)
            ->setText(QStringLiteral("05:%1:00").arg(n, 2, 10, QLatin1Char('0')));
        limitEdit(window, "EndNotAfter", n)->setText(QStringLiteral("07:00:00"));
    }
    for (int n = 1; n <= 8; ++n) {
        const TimeRow& row = timeSwitch.row(n);
        QCOMPARE(row.startNotBefore, QStringLiteral("16:00:00"));
        QCOMPARE(row.startNotAfter, QStringLiteral("21:00:00"));
        QCOMPARE(row.endNotBefore, QStringLiteral("05:%1:00").arg(n, 2, 10, QLatin1Char('0')));
        QCOMPARE(row.endNotAfter, QStringLiteral("07:00:00"));
    }
    TimeRow restored = timeSwitch.row(6);
    restored.startNotBefore.clear();
    restored.endNotAfter = QStringLiteral("08:00:00");
    timeSwitch.setRow(6, restored);
    QCOMPARE(limitEdit(window, "StartNotBefore", 6)->text(), QString());
    QCOMPARE(limitEdit(window, "EndNotAfter", 6)->text(), QStringLiteral("08:00:00"));
}

void TestTimeWindow::tickingARowThatCannotSwitchSaysWhy_data()
{
    // Texts typed into the row's edits by name, and fields of the row as the settings file gives
    // them ("file:Days=…").
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    QTest::newRow("limit that is no time")
        << QStringList{"Edit33=abends"}
        << "Die Grenze »abends« für Start ist keine Uhrzeit wie »21:00:00«.";
    QTest::newRow("limits that cannot be met")
        << QStringList{"Edit49=22:00:00", "Edit57=21:00:00"}
        << "Die Grenzen für Ende lassen sich nicht einhalten: »nicht vor« 22:00:00 liegt nach "
           "»nicht nach« 21:00:00.";
    QTest::newRow("sun moment without a place")
        << QStringList{"Edit1=sunset-00:30"}
        << "Für Sonnenzeiten fehlt der Ort: [Location] Latitude und Longitude.";
    QTest::newRow("action from the file that is none")
        << QStringList{"file:Action=blink"}
        << "»blink« ist keine Schaltart; erlaubt sind on, off und toggle.";
    QTest::newRow("no days")
        << QStringList{"file:Days="}
        << "Es sind keine Wochentage angegeben; erlaubt sind Mon, Tue, Wed, Thu, Fri, Sat und "
           "Sun, mit Komma getrennt oder als Bereich wie Mon-Fri.";
}

// Ticking the selection box of a row that cannot switch shows why at once; the box stays
// ticked, the row tells why in place of its next moments, and nothing switches for it.
void TestTimeWindow::tickingARowThatCannotSwitchSaysWhy()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    TimeSwitch& timeSwitch = fixture.core().timeSwitch;
    plan(fixture, 1, {"13:05:12", today}, {"13:05:15", today});
    window.CheckBox1->setChecked(false);
    for (const QString& text : texts) {
        const QString name = text.section(u'=', 0, 0);
        const QString value = text.section(u'=', 1);
        if (name == QLatin1String("file:Action") || name == QLatin1String("file:Days")) {
            TimeRow fromFile = timeSwitch.row(1);
            (name.endsWith(QLatin1String("Action")) ? fromFile.action : fromFile.days) = value;
            timeSwitch.setRow(1, fromFile);
        } else {
            window.findChild<QLineEdit*>(name)->setText(value);
        }
    }
    fixture.log.clear();
    QTest::mouseClick(window.CheckBox1, Qt::LeftButton);
    Fixture::settle();
    QCOMPARE(
        fixture.log.lines(),
        QStringList{QStringLiteral("t=0 error Velumat: Zeitschaltung, Anschluss 1: ") + message});
    QVERIFY(window.CheckBox1->isChecked());
    QVERIFY(timeSwitch.row(1).selected);
    QCOMPARE(nextMoments(window, 1)->text(), message);

    fixture.log.clear();
    setTimeControl(fixture, true);
    fixture.engine.advanceTo(8000);
    QCOMPARE(fixture.log.lines(), QStringList{cue(0, "ZeitStart")});
}

void TestTimeWindow::eachRowTellsWhatComesNext_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("dated");
    QTest::addColumn<QStringList>("everyDay");
    // 15 December 2026 is a Tuesday.
    QTest::newRow("German, de_DE")
        << "de"
        << "de_DE"
        << QStringList{"nächster Start 15.12.26 13:05:12, Ende 15.12.26 13:05:15",
                       "nächstes Ende 15.12.26 13:05:15",
                       "Der Zeitraum ist vorbei; die Zeile schaltet erst wieder, wenn er geändert "
                       "wird."}
        << QStringList{"nächster Start 15.12.26 22:00:00, Ende 16.12.26 06:00:00",
                       "nächster Start 19.12.26 22:00:00, Ende 20.12.26 06:00:00"};
    QTest::newRow("English, en_US")
        << "en"
        << "en_US"
        << QStringList{"next start 12/15/26 1:05:12 PM, end 12/15/26 1:05:15 PM",
                       "next end 12/15/26 1:05:15 PM",
                       "The period is over; the row switches again only once it is changed."}
        << QStringList{"next start 12/15/26 10:00:00 PM, end 12/16/26 6:00:00 AM",
                       "next start 12/19/26 10:00:00 PM, end 12/20/26 6:00:00 AM"};
    QTest::newRow("German, C")
        << "de"
        << "C"
        << QStringList{"nächster Start 15 Dec 2026 13:05:12, Ende 15 Dec 2026 13:05:15",
                       "nächstes Ende 15 Dec 2026 13:05:15",
                       "Der Zeitraum ist vorbei; die Zeile schaltet erst wieder, wenn er geändert "
                       "wird."}
        << QStringList{"nächster Start 15 Dec 2026 22:00:00, Ende 16 Dec 2026 06:00:00",
                       "nächster Start 19 Dec 2026 22:00:00, Ende 20 Dec 2026 06:00:00"};
}

// Each selected row tells its next start and end in the locale's formats, and anew whenever
// they change; a row that switches no more says why. A row not selected tells nothing.
void TestTimeWindow::eachRowTellsWhatComesNext()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QStringList, dated);
    QFETCH(QStringList, everyDay);
    RegionalProgram program(language, locale);
    Fixture& fixture = program.fixture;
    const QLocale& regional = program.regional;
    TTime1& window = timeWindow(fixture);
    TimeSwitch& timeSwitch = fixture.core().timeSwitch;
    const QString day = shortDateText(regional, QDate(2026, 12, 15));
    plan(fixture, 3, {longTimeText(regional, QTime(13, 5, 12)), day},
         {longTimeText(regional, QTime(13, 5, 15)), day});
    QCOMPARE(nextMoments(window, 3)->text(), dated[0]);
    QCOMPARE(nextMoments(window, 3)->toolTip(), dated[0]);

    // Over night, every day and then on Saturdays.
    window.CheckBox15->setChecked(true);
    window.Edit10->setText(longTimeText(regional, QTime(22, 0)));
    window.Edit30->setText(longTimeText(regional, QTime(6, 0)));
    QCOMPARE(nextMoments(window, 7)->text(), QString());
    window.CheckBox7->setChecked(true);
    QCOMPARE(nextMoments(window, 7)->text(), everyDay[0]);
    TimeRow fromFile = timeSwitch.row(7);
    fromFile.days = QStringLiteral("Sat");
    timeSwitch.setRow(7, fromFile);
    QCOMPARE(nextMoments(window, 7)->text(), everyDay[1]);

    setTimeControl(fixture, true);
    fixture.engine.advanceTo(4000);
    QCOMPARE(nextMoments(window, 3)->text(), dated[1]);
    fixture.engine.advanceTo(7000);
    QCOMPARE(nextMoments(window, 3)->text(), dated[2]);
    for (int n : {1, 2, 4, 5, 6, 8})
        QCOMPARE(nextMoments(window, n)->text(), QString());
    window.CheckBox3->setChecked(false);
    QCOMPARE(nextMoments(window, 3)->text(), QString());
}

void TestTimeWindow::everyTextFits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    for (const char* language : {"de", "en"})
        for (const char* locale : {"de_DE", "en_US", "en_GB", "C"})
            QTest::addRow("%s, %s", language, locale) << language << locale;
}

// In each language under each regional settings, every caption, box, button and label of the
// window shows its whole text inside its panel, and every edit of a time, date or limit holds the
// widest text of its kind that the clock shows (a start or end also the widest sun moment)
// without scrolling.
void TestTimeWindow::everyTextFits()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    RegionalProgram program(language, locale);
    Fixture& fixture = program.fixture;
    const QLocale& regional = program.regional;
    TTime1& window = timeWindow(fixture);
    TimeSwitch& timeSwitch = fixture.core().timeSwitch;
    // Every row switches every day, so that its dates show today; six are selected and tell
    // their next moments. The last two hold days and an action from the settings file that are
    // none.
    for (int n = 1; n <= 8; ++n) {
        const TimeRowNames& names = timeRowNames[n - 1];
        (window.*names.everyDay)->setChecked(true);
        (window.*names.startTime)->setText(longTimeText(regional, QTime(22, 0)));
        (window.*names.endTime)->setText(longTimeText(regional, QTime(6, 0)));
        (window.*names.selection)->setChecked(n <= 6);
    }
    TimeRow fromFile = timeSwitch.row(7);
    fromFile.days = QStringLiteral("Mon-Fry");
    timeSwitch.setRow(7, fromFile);
    fromFile = timeSwitch.row(8);
    fromFile.action = QStringLiteral("blink");
    timeSwitch.setRow(8, fromFile);
    window.show();
    QVERIFY(!nextMoments(window, 1)->text().isEmpty());

    QStringList startsAndEnds = longTimeShapes(regional);
    for (const char* sun : {"sunrise", "sunset", "dawn", "dusk"})
        startsAndEnds << QLatin1String(sun) + QStringLiteral("-23:59");
    const QHash<FieldKind, QStringList> shapes = {{FieldKind::Time, startsAndEnds},
                                                  {FieldKind::Date, shortDateShapes(regional)},
                                                  {FieldKind::Limit, longTimeShapes(regional)}};
    QHash<QString, FieldKind> kinds;
    for (int n = 1; n <= 8; ++n)
        for (const RowField<TimeRow>& field : TimeRow::fields())
            kinds.insert(field.control.name(n), field.kind);

    QStringList cut;
    int moments = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(&window))
            continue;
        const QString name =
            QStringLiteral("%1 %2").arg(widget->metaObject()->className(), widget->objectName());
        const auto room = [&](const QString& text, int need, int room) {
            if (need > room)
                cut << QStringLiteral("%1 »%2«: %3 wide in %4").arg(name, text).arg(need).arg(room);
        };
        if (!widget->parentWidget()->rect().contains(widget->geometry()))
            cut << name + QStringLiteral(" outside its parent");
        if (widget->height() < widget->minimumSizeHint().height())
            cut << name + QStringLiteral(" too low");
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            room(label->text(), label->fontMetrics().horizontalAdvance(label->text()),
                 label->contentsRect().width());
        } else if (const auto* day = qobject_cast<QToolButton*>(widget)) {
            // What the style needs around the text, without the blanks a tool button would
            // like to keep beside it.
            QStyleOptionToolButton option;
            option.initFrom(day);
            option.toolButtonStyle = day->toolButtonStyle();
            option.subControls = QStyle::SC_ToolButton;
            const QSize text(day->fontMetrics().horizontalAdvance(day->text()),
                             day->fontMetrics().height());
            room(day->text(),
                 day->style()->sizeFromContents(QStyle::CT_ToolButton, &option, text, day).width(),
                 day->width());
        } else if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
            room(button->text(), button->sizeHint().width(), button->width());
        } else if (const auto* box = qobject_cast<QComboBox*>(widget)) {
            room(box->currentText(), box->sizeHint().width(), box->width());
        } else if (const auto* edit = qobject_cast<QLineEdit*>(widget)) {
            room(edit->text(), edit->fontMetrics().horizontalAdvance(edit->text()),
                 textRoom(*edit));
            if (shapes.contains(kinds.value(edit->objectName(), FieldKind::Flag))) {
                const QStringList& texts = shapes[kinds[edit->objectName()]];
                room(texts.join(u' '), widestWidth(edit->fontMetrics(), texts), textRoom(*edit));
                ++moments;
            }
        }
    }
    QCOMPARE(moments, 8 * 8);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

// The regional settings change while the program runs: the window fits its edits, day buttons
// and next moments to the new formats when it hears of the change, or else when it is shown.
void TestTimeWindow::followsOtherRegionalSettings()
{
    Fixture fixture;
    fixture.advance(1100);
    TTime1& window = timeWindow(fixture);
    window.CheckBox9->setChecked(true);
    window.Edit1->setText(QStringLiteral("22:00:00"));
    window.Edit25->setText(QStringLiteral("06:00:00"));
    window.CheckBox1->setChecked(true);
    window.show();
    QCOMPARE(nextMoments(window, 1)->text(),
             QStringLiteral("nächster Start 15.12.26 22:00:00, Ende 16.12.26 06:00:00"));

    fixture.clock.setLocale(QLocale::c());
    fixture.advance(1000);
    QCOMPARE(window.Edit13->text(), QStringLiteral("15 Dec 2026"));
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&window, &change);
    Fixture::settle();
    const int widest = widestWidth(window.Edit13->fontMetrics(), {QStringLiteral("30 Sep 2026")});
    QVERIFY2(textRoom(*window.Edit13) >= widest,
             qPrintable(QString::number(textRoom(*window.Edit13))));
    QVERIFY(textRoom(*window.Edit23) >= widest);
    QCOMPARE(nextMoments(window, 1)->text(),
             QStringLiteral("nächster Start 15 Dec 2026 22:00:00, Ende 16 Dec 2026 06:00:00"));

    window.hide();
    fixture.clock.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    window.show();
    Fixture::settle();
    QCOMPARE(dayCaptions(*dayBox(window, 1)),
             (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
}

QTEST_MAIN(TestTimeWindow)
#include "tst_time_window.moc"
