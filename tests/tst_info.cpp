/*
 * Drives the Info window on the fixture's virtual time and checks when it opens and closes and how
 * full its bar is at each point. The expected numbers describe one timer that adds 10 to the bar
 * every second from start-up, whether or not the window shows, and ends a showing on the tick that
 * finds or makes the bar full. Triggering the menu action blocks until the showing is over, so a
 * test hooks in beforehand: a script runs while the window is open and an event filter reports the
 * moment it hides. Both write to the fixture's log, which is compared line by line.
 */
#include "fixture.h"
#include "gauge.h"
#include "info_window.h"
#include "main_window.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

namespace {

// Logs the progress with which the Info window is hidden.
class HideWatcher : public QObject {
public:
    // Keeps references only, so the log and the window must outlive the watcher; the tests declare
    // it after the fixture and it is therefore destroyed first.
    HideWatcher(EventLog& log, TForm7& info)
        : m_log(log)
        , m_info(info)
    {
        // As a filter the watcher sees the hide event before the window itself does, so it still
        // reads the progress from before the bar is emptied.
        info.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_log.add(QStringLiteral("Info closes at %1").arg(m_info.Gauge1->Progress()));
        // Returning false passes the event on; true would swallow the hide and the window would
        // never handle it.
        return false;
    }

private:
    EventLog& m_log;
    TForm7& m_info;
};

// Logs the progress with which each showing starts; the showing then runs on virtual time
// until the window closes itself.
void watchInfo(Fixture& fixture)
{
    TForm7& info = fixture.program->Form7();
    // Gives a showing up to a minute of virtual time, ample for the longest wait of ten seconds
    // from an empty bar.
    fixture.modality.maxOpenMs = 60000;
    fixture.modality.scripts[QStringLiteral("Form7")] = [&fixture, &info](QDialog&) {
        fixture.log.add(QStringLiteral("Info opens at %1").arg(info.Gauge1->Progress()));
    };
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. Each run builds a
// fresh Fixture, so virtual time starts at 0 again.
class TestInfo : public QObject {
    Q_OBJECT
private slots:
    void opening_data();
    void opening();
    void reopening();
    void closeCommand();
    void gaugeIsAProgressBarWithItsValue_data();
    void gaugeIsAProgressBarWithItsValue();
    void aboutTextCanBeReadButNotChanged();
};

void TestInfo::opening_data()
{
    QTest::addColumn<qint64>("openAt");
    QTest::addColumn<int>("progress");
    QTest::addColumn<qint64>("closesAt");
    QTest::newRow("at start-up") << qint64(0) << 0 << qint64(10000);
    // Ticks at 1000 and 2000 make 20 at opening; eight more, the last at 10000, fill the bar.
    QTest::newRow("in the first seconds") << qint64(2500) << 20 << qint64(10000);
    // The bar has been full since 10000, but only a tick closes the window, so it stays up until
    // the one at 21000.
    QTest::newRow("20 s after start") << qint64(20000) << 100 << qint64(21000);
}

void TestInfo::opening()
{
    QFETCH(qint64, openAt);
    QFETCH(int, progress);
    QFETCH(qint64, closesAt);
    Fixture fixture;
    fixture.program->showMainWindow();
    TForm7& info = fixture.program->Form7();
    HideWatcher hides(fixture.log, info);
    watchInfo(fixture);
    // Moves time on before the menu is used, so the bar has already counted the ticks of this
    // stretch.
    fixture.advance(openAt);
    fixture.form1().Info1->trigger();

    const QStringList expected = {
        QStringLiteral("t=0 port 888 = 0"),
        QStringLiteral("t=%1 show Form7").arg(openAt),
        QStringLiteral("t=%1 Info opens at %2").arg(openAt).arg(progress),
        QStringLiteral("t=%1 Info closes at 100").arg(closesAt),
        QStringLiteral("t=%1 hidden Form7").arg(closesAt),
    };
    QCOMPARE(fixture.log.lines(), expected);
    // The watcher saw 100 and now the bar reads 0: ending the showing empties it.
    QCOMPARE(info.Gauge1->Progress(), 0);
}

// The bar fills while the window is hidden and is emptied only when a showing ends; the
// timer keeps its one-second phase from start-up throughout.
void TestInfo::reopening()
{
    Fixture fixture;
    fixture.program->showMainWindow();
    TForm7& info = fixture.program->Form7();
    HideWatcher hides(fixture.log, info);
    watchInfo(fixture);
    QAction* menu = fixture.form1().Info1;

    // Leaves the clock halfway between two ticks, so a timer restarted by opening the window would
    // show up as a close at 21500 instead of 21000.
    fixture.advance(20500);
    menu->trigger();
    // The first showing ended at 21000, so this leads to 24500; the ticks at 22000, 23000 and
    // 24000 make the 30 of the next opening.
    fixture.advance(3500);
    menu->trigger();
    // Runs at 31000, the moment the second showing ended, so the bar starts at 0 and needs ten
    // ticks, to 41000.
    menu->trigger();
    // Fifteen ticks pass from 41000 to 56000, yet the bar stops at 100 and the hidden window stays
    // hidden. The next tick is due at 57000, still on a whole second.
    fixture.advance(15000);
    QCOMPARE(info.Gauge1->Progress(), 100);
    QVERIFY(!info.isVisible());
    QCOMPARE(fixture.engine.nextTick(info.Timer1), 57000);

    const QStringList expected = QStringLiteral("t=0 port 888 = 0\n"
                                                "t=20500 show Form7\n"
                                                "t=20500 Info opens at 100\n"
                                                "t=21000 Info closes at 100\n"
                                                "t=21000 hidden Form7\n"
                                                "t=24500 show Form7\n"
                                                "t=24500 Info opens at 30\n"
                                                "t=31000 Info closes at 100\n"
                                                "t=31000 hidden Form7\n"
                                                "t=31000 show Form7\n"
                                                "t=31000 Info opens at 0\n"
                                                "t=41000 Info closes at 100\n"
                                                "t=41000 hidden Form7")
                                     .split(u'\n');
    QCOMPARE(fixture.log.lines(), expected);
}

// Escape does not close the window; the system's close command ends the showing as a full
// bar does, and the bar is emptied.
void TestInfo::closeCommand()
{
    Fixture fixture;
    fixture.program->showMainWindow();
    TForm7& info = fixture.program->Form7();
    HideWatcher hides(fixture.log, info);
    fixture.modality.maxOpenMs = 60000;
    // Runs inside the showing: Escape must leave the window open, or the hide would be logged at
    // 2500 rather than at 3500 with the tick at 3000 counted.
    fixture.modality.scripts[QStringLiteral("Form7")] = [&](QDialog& window) {
        QTest::keyClick(&window, Qt::Key_Escape);
        fixture.advance(1000);
        window.windowHandle()->close();
    };
    fixture.advance(2500);
    fixture.form1().Info1->trigger();
    QCOMPARE(info.Gauge1->Progress(), 0);
    // Reaches the tick at 4000, which adds 10 to the emptied bar: closing early neither stops nor
    // shifts the timer.
    fixture.advance(500);
    QCOMPARE(info.Gauge1->Progress(), 10);

    const QStringList expected = {
        QStringLiteral("t=0 port 888 = 0"),
        QStringLiteral("t=2500 show Form7"),
        QStringLiteral("t=3500 Info closes at 30"),
        QStringLiteral("t=3500 hidden Form7"),
    };
    QCOMPARE(fixture.log.lines(), expected);
}

void TestInfo::gaugeIsAProgressBarWithItsValue_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<int>("progress");
    QTest::newRow("at start-up") << qint64(0) << 0;
    QTest::newRow("after 3 s") << qint64(3000) << 30;
    // Fifteen ticks have passed, but the value stays within the gauge's maximum.
    QTest::newRow("full") << qint64(15000) << 100;
}

// Screen readers find the bar as a progress bar with its name and value, not as an anonymous
// picture.
void TestInfo::gaugeIsAProgressBarWithItsValue()
{
    QFETCH(qint64, elapsed);
    QFETCH(int, progress);
    Fixture fixture;
    TForm7& info = fixture.program->Form7();
    fixture.advance(elapsed);

    // Asks through the interface a screen reader uses, so a gauge without its own accessible
    // interface fails here even if Progress() is right. Qt owns the returned object; it must not
    // be deleted.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(info.Gauge1);
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::ProgressBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Fortschritt"));
    QAccessibleValueInterface* value = bar->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), progress);
    QCOMPARE(value->minimumValue().toInt(), Gauge::MinValue);
    QCOMPARE(value->maximumValue().toInt(), Gauge::MaxValue);
    QCOMPARE(bar->text(QAccessible::Value), QString::number(progress));
    QCOMPARE(info.Gauge1->Progress(), progress);
}

// The about text can be reached with the keyboard and read by a screen reader; it stays
// greyed and cannot be edited.
void TestInfo::aboutTextCanBeReadButNotChanged()
{
    Fixture fixture;
    TForm7& info = fixture.program->Form7();
    QPlainTextEdit* memo = info.Memo1;
    const QString about = memo->toPlainText();
    QCOMPARE(about.split(u'\n').size(), 13);

    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(memo);
    QVERIFY(text);
    // The memo has to be enabled, because a disabled widget takes no keyboard focus; being
    // read-only is what protects the text.
    QVERIFY(!text->state().disabled);
    QVERIFY(text->state().focusable);
    QVERIFY(text->state().readOnly);
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Info"));
    QAccessibleTextInterface* content = text->textInterface();
    QVERIFY(content);
    QCOMPARE(content->text(0, content->characterCount()), about);

    // The keys go in while the window is open, and the closing call then ends the showing so that
    // the trigger below returns.
    fixture.modality.scripts[QStringLiteral("Form7")] = [&](QDialog& window) {
        QTest::keyClicks(memo, QStringLiteral("xy"));
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClick(memo, Qt::Key_Backspace);
        window.close();
    };
    fixture.form1().Info1->trigger();
    QCOMPARE(memo->toPlainText(), about);
    const QPalette& colours = memo->palette();
    // The grey comes from the palette alone: the active text colour equals the disabled one
    // although the memo is enabled.
    QCOMPARE(colours.color(QPalette::Active, QPalette::Text),
             colours.color(QPalette::Disabled, QPalette::Text));
}

// Creates a QApplication, which the widgets need. The moc output is included below because the
// class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestInfo)
#include "tst_info.moc"
