#include "control_names.h"
#include "fixture.h"
#include "led_button.h"
#include "log_lines.h"
#include "main_window.h"
#include "refresh_interval_dialog.h"
#include "time_window.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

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
};

void TestTimeWindow::window()
{
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    QCOMPARE(window.objectName(), QStringLiteral("Time1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Zeitschaltung"));
    QCOMPARE(window.size(), QSize(607, 593));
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
        // 209 and 177 pixels wide, or more where the fonts need it.
        QCOMPARE((window.*names.startPanel)->height(), 57);
        QCOMPARE((window.*names.endPanel)->height(), 57);
        QVERIFY((window.*names.startPanel)->width() >= 209);
        QVERIFY((window.*names.endPanel)->width() >= 177);
        QVERIFY((window.*names.startPanel)->isAncestorOf(window.*names.everyDay));
        QVERIFY((window.*names.startPanel)->isAncestorOf(window.*names.selection));
        QVERIFY((window.*names.endPanel)->isAncestorOf(window.*names.endDate));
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

QTEST_MAIN(TestTimeWindow)
#include "tst_time_window.moc"
