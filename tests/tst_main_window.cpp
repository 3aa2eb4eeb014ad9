/*
 * Runs the whole program on the fixture's virtual time and checks start-up, port locking, the main
 * window's layout, the clock labels, the refresh interval and the menu. The fixture's log records
 * port changes, boxes and showings with their times, while the recording port keeps each write,
 * also of an unchanged byte. Tests that must prepare something before the first write build the
 * fixture with false and call start() themselves. Port addresses are typed and shown in
 * hexadecimal but logged in decimal: 378 is 888, 278 is 632.
 */
#include "address_lock.h"
#include "auto_window.h"
#include "fixture.h"
#include "info_window.h"
#include "led_button.h"
#include "main_window.h"
#include "port_dialog.h"
#include "port_held.h"
#include "refresh_interval_dialog.h"
#include "sound_window.h"
#include "time_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>

// Start-up, the main window, its clock labels and the refresh interval typed in its dialog.
// The refresh cycle itself is tested on the engine alone.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void windowsAreCreatedInOrder();
    void portIsClearedBeforeAnyOtherWindowExists();
    void refusedPortAtStartIsShownAndStartGoesOn();
    void startOnAPortAnotherProgramDrives_data();
    void startOnAPortAnotherProgramDrives();
    void startGoesOnWhereNoLockCanBeMade();
    void mainWindowLayout();
    void controlsCarryTheNamesOfTheirMembers();
    void windowsAreCentredOnTheScreen_data();
    void windowsAreCentredOnTheScreen();
    void clockLabelsShowDesignTextsUntilTheFirstTick();
    void clockLabelsFollowTheClock();
    void clockLabelsComeFromOneReading();
    void typedIntervalAppliesFromTheTickAfter();
    void intervalZeroStopsTheCycle();
    void recurringFailureShowsOneBoxWhileTheCycleGoesOn();
    void sensorControlChangesNothing();
    void menuOpensEachWindowModally_data();
    void menuOpensEachWindowModally();
};

namespace {

// Lists the time of every write, repeats included, so that the rhythm of the refresh cycle can be
// compared; the log shows a port line only when something changes.
QList<int> writeTimes(const RecordingPortDevice& port)
{
    QList<int> times;
    for (const auto& w : port.writes())
        times.append(int(w.time));
    return times;
}

} // namespace

void TestMainWindow::windowsAreCreatedInOrder()
{
    Fixture f;
    struct Expected {
        QWidget* window;
        const char* className;
        const char* name;
        const char* caption;
    };
    const QList<Expected> windows = {
        {&f.program->Form1(), "TForm1", "Form1", "Steuerungssoftware"},
        {&f.program->Aktualisierung(), "TAktualisierung", "Aktualisierung", "Aktualisierung"},
        {&f.program->Port1(), "TPort1", "Port1", "Port"},
        {&f.program->Auto(), "TAuto", "Auto", "Automatisierung"},
        {&f.program->Time1(), "TTime1", "Time1", "Zeitschaltung"},
        {&f.program->Sound(), "TSound", "Sound", "Sprachausgabe"},
        {&f.program->Form7(), "TForm7", "Form7", "Info"},
    };
    for (const Expected& e : windows) {
        // Both sides are C strings, and QCOMPARE compares their contents, not their pointers.
        QCOMPARE(e.window->metaObject()->className(), e.className);
        QCOMPARE(e.window->objectName(), QString::fromLatin1(e.name));
        QCOMPARE(e.window->windowTitle(), QString::fromUtf8(e.caption));
        // Creating a window must not show it; that is left to showMainWindow and the menu.
        QVERIFY(!e.window->isVisible());
    }
    QCOMPARE(f.program->Aktualisierung().Edit1->text(), QStringLiteral("10"));
    QCOMPARE(f.program->Port1().Edit1->text(), QStringLiteral("378"));
    QCOMPARE(f.program->port().address().storedText(), QStringLiteral("$378"));
}

void TestMainWindow::portIsClearedBeforeAnyOtherWindowExists()
{
    // The program is not started yet, so the hook below is in place for the very first write.
    Fixture f(false);
    QStringList windowsAtFirstWrite;
    f.port.onWrite = [&](quint16, quint8) {
        // Only the first write counts. The marker appended at the end keeps the list non-empty
        // even when no named window exists yet, and it also proves that a write took place.
        if (!windowsAtFirstWrite.isEmpty())
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->objectName().isEmpty())
                windowsAtFirstWrite.append(w->objectName());
        windowsAtFirstWrite.append(QStringLiteral("(written)"));
    };
    f.start();
    QVERIFY(windowsAtFirstWrite.contains(QStringLiteral("(written)")));
    QVERIFY(!windowsAtFirstWrite.contains(QStringLiteral("Aktualisierung")));
    QVERIFY(!windowsAtFirstWrite.contains(QStringLiteral("Form7")));

    f.program->showMainWindow();
    f.advance(35);
    QCOMPARE(f.log.lines(), QStringList({"t=0 port 888 = 0"}));
    // Four writes but one log line: the cycle repeats the byte every 10 ms although it stays 0.
    QCOMPARE(writeTimes(f.port), QList<int>({0, 10, 20, 30}));
}

void TestMainWindow::refusedPortAtStartIsShownAndStartGoesOn()
{
    Fixture f(false);
    f.port.refusing = true;
    f.start();
    f.settle();
    // Form7 is the last window in the list of windows, so having it shows that the start went on
    // past the refused write.
    QVERIFY(f.program->Form7().objectName() == QStringLiteral("Form7"));
    QCOMPARE(f.log.lines(), QStringList({"t=0 error Velumat: Privilegierte Anweisung."}));
    f.port.refusing = false;
    f.advance(10);
    // The refused write at 0 is not recorded; the one here is the tick at 10, so the cycle has
    // survived the failure.
    QCOMPARE(f.port.writes().size(), 1);
}

void TestMainWindow::startOnAPortAnotherProgramDrives_data()
{
    // The addresses the other program takes, one after the other.
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("portOption");
    // The port cleared at start, or the box's text when the start is refused.
    QTest::addColumn<QString>("outcome");
    QTest::newRow("the start port") << "378"
                                    << ""
                                    << "Port 378";
    QTest::newRow("the --port address") << "3BC"
                                        << "3BC"
                                        << "Port 3BC";
    // Only the low 16 bits of an address count: 10378 becomes 0378, so the lock of the same port
    // is hit.
    QTest::newRow("the start port, written otherwise") << "10378"
                                                       << ""
                                                       << "Port 378";
    QTest::newRow("another port") << "3BC"
                                  << ""
                                  << "port 888 = 0";
    QTest::newRow("another port than --port's") << "378"
                                                << "278"
                                                << "port 632 = 0";
    // Taking 3BC gives up 378, as the program holds one port at a time, and the start finds its
    // port free.
    QTest::newRow("the start port, left for another") << "378 3BC"
                                                      << ""
                                                      << "port 888 = 0";
}

// Another program holds the lock of a port: a start on that port writes nothing and is
// refused, naming the port and the program; any other start clears its port as ever.
void TestMainWindow::startOnAPortAnotherProgramDrives()
{
    QFETCH(QString, held);
    QFETCH(QString, portOption);
    QFETCH(QString, outcome);
    Fixture f(false);
    // Plays the other program from within this process, using the fixture's lock folder so that
    // both compete for the same lock files.
    AddressLock other(PortLockName(), f.lockFolder.path(), f.lockFolder.path());
    for (const QString& address : held.split(u' '))
        QCOMPARE(other.take(OutputAddress::fromDialogText(address)), PortLock::Outcome::Taken);
    // The options have to be set before start(), which clears the port they name.
    if (!portOption.isEmpty())
        f.options.port = OutputAddress::fromCommandLine(portOption);

    // The check is case-sensitive: "port 888 = 0" is a log line of a start that went through,
    // "Port 378" the opening of a refusal.
    if (outcome.startsWith(QLatin1String("port "))) {
        f.start();
        QCOMPARE(f.log.lines(), QStringList({"t=0 " + outcome}));
        return;
    }
    // Stays empty if nothing is thrown, so a start that wrongly succeeds fails the comparison
    // below.
    QString refusal;
    try {
        f.start();
    } catch (const PortHeld& refused) {
        refusal = refused.message();
    }
    // The lock is held by this very process, so its own process number and file name are expected
    // in the message.
    QCOMPARE(refusal,
             outcome + QStringLiteral(" ist von Velumat belegt (Prozess %1, Programm %2). "
                                      "Velumat wird beendet, ohne auf den Port zu schreiben")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    // A refused start leaves no program behind and has neither logged nor written anything.
    QVERIFY(!f.program);
    QVERIFY(f.log.lines().isEmpty());
    QVERIFY(f.port.writes().isEmpty());
}

// Refusing the port would stop a machine whose lock folders are broken but whose port works:
// the start says why there is no lock, once, and goes on.
void TestMainWindow::startGoesOnWhereNoLockCanBeMade()
{
    Fixture f(false);
    // The file name carries the decimal address, 888, while the message to the user says 378.
    const QString lockFile = f.lockFolder.path() + QStringLiteral("/velumat-io@888.lock");
    // Without its folder the lock file cannot be created.
    QVERIFY(f.lockFolder.remove());
    f.start();
    f.program->Port1().Edit1->setText(QStringLiteral("278"));
    // The new port cannot be locked either, but no second message may appear; the next tick, at
    // 10, clears port 632.
    f.program->Port1().Button1->click();
    f.advance(10);
    QCOMPARE(f.log.lines(),
             QStringList({"t=0 lock: velumat: Port 378: Die Sperrdatei " + lockFile +
                              " kann nicht angelegt werden; ein zweites Velumat auf diesem Port "
                              "bliebe unbemerkt.",
                          "t=0 port 888 = 0", "t=10 port 632 = 0"}));
}

void TestMainWindow::mainWindowLayout()
{
    Fixture f;
    TForm1& w = f.form1();
    w.show();
    // The focus is settled only once the window is on the screen, so the check has to wait for
    // that.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(QApplication::focusWidget(), w.Button1);
    QCOMPARE(w.Button1->text(), QStringLiteral("Alle aus"));
    QCOMPARE(w.Button2->text(), QStringLiteral("Alle an"));
    for (int n = 1; n <= 8; ++n) {
        QCheckBox* indicator = w.indicator(n);
        QCOMPARE(indicator->text(), QStringLiteral("Anschluss %1").arg(n));
        QVERIFY(!indicator->isEnabled());
        QVERIFY(!indicator->isChecked());
        LedButton* led = w.ledButton(n);
        // The LED buttons are the even-numbered tool buttons: output 1 is ToolButton2 and output 8
        // is ToolButton16.
        QCOMPARE(led->objectName(), QStringLiteral("ToolButton%1").arg(2 * n));
        QCOMPARE(led->accessibleName(), QStringLiteral("Anschluss %1").arg(n));
        QCOMPARE(led->toolTip(), QStringLiteral("Anschluss %1").arg(n));
        // An unlit LED shows its own picture, 0 for output 1 up to 7 for output 8.
        QCOMPARE(led->imageIndex(), n - 1);
    }
    QCOMPARE(w.ToolButton1->width(), 17);
    QCOMPARE(w.ToolButton9->width(), 8);
    QCOMPARE(w.ToolButton17->width(), 16);
    QCOMPARE(w.CheckBox9->text(), QStringLiteral("Automatischesteuerung"));
    QCOMPARE(w.CheckBox10->text(), QStringLiteral("Zeitsteuerung"));
    QCOMPARE(w.CheckBox11->text(), QStringLiteral("Sensorsteuerung"));
    QCOMPARE(f.program->Aktualisierung().Edit1->accessibleName(),
             QStringLiteral("Aktualisierungsintervall"));
    QCOMPARE(f.program->Port1().Edit1->accessibleName(), QStringLiteral("Ausgabe Port"));
}

// Tests and the other windows find the controls by these names.
void TestMainWindow::controlsCarryTheNamesOfTheirMembers()
{
    Fixture f;
    TForm1& w = f.form1();
    const QList<QCheckBox*> checkBoxes = {w.CheckBox1, w.CheckBox2,  w.CheckBox3, w.CheckBox4,
                                          w.CheckBox5, w.CheckBox6,  w.CheckBox7, w.CheckBox8,
                                          w.CheckBox9, w.CheckBox10, w.CheckBox11};
    for (int n = 1; n <= checkBoxes.size(); ++n)
        QCOMPARE(w.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n)), checkBoxes[n - 1]);
    const QList<QWidget*> toolButtons = {
        w.ToolButton1,  w.ToolButton2,  w.ToolButton3,  w.ToolButton4,  w.ToolButton5,
        w.ToolButton6,  w.ToolButton7,  w.ToolButton8,  w.ToolButton9,  w.ToolButton10,
        w.ToolButton11, w.ToolButton12, w.ToolButton13, w.ToolButton14, w.ToolButton15,
        w.ToolButton16, w.ToolButton17};
    // Goes through the bar's actions, so the order on the screen is compared as well as the
    // members.
    QList<QWidget*> onTheBar;
    for (QAction* action : w.ToolBar1->actions())
        onTheBar.append(w.ToolBar1->widgetForAction(action));
    QCOMPARE(onTheBar, toolButtons);
    for (int n = 1; n <= toolButtons.size(); ++n)
        QCOMPARE(w.findChild<QWidget*>(QStringLiteral("ToolButton%1").arg(n)), toolButtons[n - 1]);
    // Check boxes 1 to 8 are the outputs' indicators; 9 to 11 are the controls for automatic, time
    // and sensor operation.
    for (int n = 1; n <= 8; ++n)
        QCOMPARE(w.indicator(n), checkBoxes[n - 1]);
}

void TestMainWindow::windowsAreCentredOnTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "Form1";
    QTest::newRow("secondary window at its first showing") << "Port1";
}

void TestMainWindow::windowsAreCentredOnTheScreen()
{
    QFETCH(QString, window);
    Fixture f;
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QPoint shownAt;
    // A secondary window is gone again when the trigger returns, so its position is taken while it
    // is open. If it never opened, the point would stay at 0,0 and fail the comparison.
    f.modality.scripts[window] = [&shownAt](QDialog& dialog) {
        shownAt = dialog.frameGeometry().center();
    };
    f.program->showMainWindow();
    if (window == QLatin1String("Form1"))
        shownAt = f.form1().frameGeometry().center();
    else
        f.form1().PortEinstellungen1->trigger();
    // To within the frame's border, which the window system adds only once the window shows.
    const QPoint offset = shownAt - centre;
    QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
             qPrintable(QStringLiteral("centre at %1,%2, screen centre at %3,%4")
                            .arg(shownAt.x())
                            .arg(shownAt.y())
                            .arg(centre.x())
                            .arg(centre.y())));
}

void TestMainWindow::clockLabelsShowDesignTextsUntilTheFirstTick()
{
    Fixture f;
    // The first clock tick is due at 1010, so at 1000 the labels still hold their design texts.
    f.advance(1000);
    QCOMPARE(f.form1().Label3->text(), QStringLiteral("00:00:00"));
    QCOMPARE(f.form1().Label4->text(), QStringLiteral("00.00.00"));
}

void TestMainWindow::clockLabelsFollowTheClock()
{
    Fixture f(true, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    // Reaches the first tick, at 23:59:59.010. The next two fall at 00:00:00.010 and 00:00:01.010,
    // so the time and the date change over together at midnight.
    f.advance(1010);
    QCOMPARE(f.form1().Label3->text(), QStringLiteral("23:59:59"));
    QCOMPARE(f.form1().Label4->text(), QStringLiteral("31.12.26"));
    f.advance(1000);
    QCOMPARE(f.form1().Label3->text(), QStringLiteral("00:00:00"));
    QCOMPARE(f.form1().Label4->text(), QStringLiteral("01.01.27"));
    f.advance(1000);
    QCOMPARE(f.form1().Label3->text(), QStringLiteral("00:00:01"));
}

void TestMainWindow::clockLabelsComeFromOneReading()
{
    // The first clock tick comes 989 ms late, at 23:59:59.999, and the clock moves on by 1 ms
    // at every reading: a second reading would give the next day's date.
    Fixture f(false, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    // Set before the start so that the first clock tick is already late: due at 1010, it comes at
    // 1999.
    f.engine.setLateness([] { return qint64(989); });
    f.start();
    // Set after the start, so that readings made while starting do not move the clock away from
    // its planned time.
    f.clock.setAdvancePerReading(1);
    f.engine.advanceTo(1999);
    QCOMPARE(f.form1().Label3->text(), QStringLiteral("23:59:59"));
    QCOMPARE(f.form1().Label4->text(), QStringLiteral("31.12.26"));
}

void TestMainWindow::typedIntervalAppliesFromTheTickAfter()
{
    Fixture f;
    QLineEdit* edit = f.program->Aktualisierung().Edit1;
    // The ticks at 10 and 20 have run, and the one at 30 is already scheduled with the old
    // interval.
    f.advance(25);
    // The user replaces "10" by "50", typing 5 first: the intermediate number applies too.
    edit->setText(QStringLiteral("5"));
    f.advance(10);                       // the tick at 30 reads 5: the next comes at 35
    edit->setText(QStringLiteral("50")); // the tick at 40 reads 50
    // Ends at 235. The tick at 40 was set by the 5 read at 35; from there the 50 applies, giving
    // 90, 140 and 190, with the next due only at 240.
    f.advance(200);
    QCOMPARE(writeTimes(f.port), QList<int>({0, 10, 20, 30, 35, 40, 90, 140, 190}));
}

void TestMainWindow::intervalZeroStopsTheCycle()
{
    Fixture f;
    TAktualisierung& dialog = f.program->Aktualisierung();
    f.advance(20);
    dialog.Edit1->setText(QStringLiteral("0")); // deleting the 1 of "10"
    f.advance(1000);
    // The tick at 30 was already scheduled and still writes; it then reads 0 and schedules no
    // other.
    QCOMPARE(writeTimes(f.port), QList<int>({0, 10, 20, 30}));

    // A toggle lights its LED but no longer reaches the port; "Alle an" still writes.
    f.core().switchboard.toggle(2);
    f.advance(1000);
    QCOMPARE(f.port.byteAt(888), 0);
    // Picture 8 is the lit LED; unlit, output 2 shows picture 1.
    QCOMPARE(f.form1().ledButton(2)->imageIndex(), 8);
    f.form1().Button2->click(); // at 2020
    QCOMPARE(f.port.byteAt(888), 255);

    // O.K. with a non-zero interval starts the cycle again.
    f.core().switchboard.toggle(2);
    dialog.Edit1->setText(QStringLiteral("10"));
    dialog.Button1->click();
    f.advance(10);
    // Output 2 is bit 1, worth 2, so switching it off turns 255 into 253. The restarted cycle
    // first writes one interval after O.K., at 2030.
    QCOMPARE(f.port.byteAt(888), 253);
    QCOMPARE(writeTimes(f.port).mid(4), QList<int>({2020, 2030}));
}

void TestMainWindow::recurringFailureShowsOneBoxWhileTheCycleGoesOn()
{
    Fixture f;
    // An empty text is no number, so reading the interval fails on every tick from here on.
    f.program->Aktualisierung().Edit1->setText(QStringLiteral(""));
    // The user takes two seconds to read the box; the cycle keeps writing meanwhile.
    f.prompts.whileErrorOpen = [&] { f.advance(2000); };
    f.core().switchboard.toggle(1);
    f.advance(10);
    QCOMPARE(f.log.filtered(QStringLiteral("error")),
             QStringList({"t=10 error Velumat: '' ist kein gültiger Integerwert."}));
    QCOMPARE(f.prompts.maxOpenErrors, 1);
    // One write at 0, then one every 10 ms from 10 to 2010, which makes 201. The cycle thus keeps
    // its last valid interval, and the failing ticks in between open no further box.
    QCOMPARE(f.port.writes().size(), 1 + 201);
    QCOMPARE(f.port.byteAt(888), 1);
    // Closed after two seconds: the next failing tick shows it again.
    f.prompts.whileErrorOpen = nullptr;
    f.advance(10);
    QCOMPARE(f.log.filtered(QStringLiteral("error")).size(), 2);
}

void TestMainWindow::sensorControlChangesNothing()
{
    Fixture f;
    f.advance(10);
    // Taken after a tick, so that whatever the sensor controls might cause would appear as extra
    // lines.
    const QStringList before = f.log.lines();
    f.form1().CheckBox11->click();
    f.form1().Sensorsteuerung1->trigger();
    // The control is used three times, twice by its check box and once by the menu, and a tick
    // then follows; neither the port nor a box may react.
    f.form1().CheckBox11->click();
    f.advance(10);
    QCOMPARE(f.log.lines(), before);
}

void TestMainWindow::menuOpensEachWindowModally_data()
{
    // Holds the object name of the menu action, not its caption; the second column is the object
    // name of the window it opens.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("Automatisierung") << "Automatisierung1"
                                     << "Auto";
    QTest::newRow("Zeitschalter") << "Zeitschalter1"
                                  << "Time1";
    QTest::newRow("Aktualisierungsintervall") << "Aktualisierungsintervall1"
                                              << "Aktualisierung";
    QTest::newRow("Port Einstellungen") << "PortEinstellungen1"
                                        << "Port1";
    QTest::newRow("Sprachausgabe") << "Sprachausgabe1"
                                   << "Sound";
    QTest::newRow("Info") << "Info1"
                          << "Form7";
}

void TestMainWindow::menuOpensEachWindowModally()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    Fixture f;
    f.program->showMainWindow();
    // Picks a port other than the 378 of the start, so that a reset on returning would be noticed.
    // The tick at 10 writes to it before the log is cleared.
    f.program->port().setAddress(OutputAddress::fromDialogText(QStringLiteral("3BC")));
    f.advance(10);
    f.log.clear();
    auto* action = f.form1().findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger();
    // With no script the window closes at once, so both lines carry the same time. The trigger
    // returns only after that, which is what makes the window modal.
    QCOMPARE(f.log.lines(), QStringList({"t=10 show " + window, "t=10 hidden " + window}));
    // Returning to the main window resets nothing.
    QCOMPARE(f.program->port().address().storedText(), QStringLiteral("$3BC"));
    QCOMPARE(f.program->Aktualisierung().Edit1->text(), QStringLiteral("10"));
}

// The windows need a QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
