#include "fixture.h"
#include "led_button.h"
#include "main_window.h"
#include "output_snapshot.h"

#include <QAction>
#include <QCheckBox>
#include <QTest>
#include <QWindow>

namespace {

const QString question = QStringLiteral("confirm Informationen: Wollwn Sie fortfahren? -> ");

// Outputs 1 and 8 on, the port holding 129 since the tick at 10 ms; the log starts at 15 ms.
void outputsOneAndEightOn(Fixture& fixture)
{
    fixture.program->showMainWindow();
    fixture.core().switchboard.toggle(1);
    fixture.core().switchboard.toggle(8);
    fixture.advance(15);
    QCOMPARE(fixture.port.byteAt(888), 129);
    fixture.log.clear();
}

} // namespace

class TestShutdown : public QObject {
    Q_OBJECT
private slots:
    void exitCommands_data();
    void exitCommands();
    void mainWindowCloseBox();
    void endedWhileTheExitQuestionIsOpen_data();
    void endedWhileTheExitQuestionIsOpen();
    void clearingFails_data();
    void clearingFails();
};

void TestShutdown::exitCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<bool>("clears");
    QTest::addColumn<bool>("closes");
    const QString clear = QStringLiteral("Anschlsselschen1");
    const QString keep = QStringLiteral("Anschlssebeibehalten1");
    const QString clearCue = QStringLiteral("Sounds\\Achtung.wav");
    const QString keepCue = QStringLiteral("Sounds\\Achtung2.wav");
    QTest::newRow("clear, Yes") << clear << int(Answer::Yes) << clearCue << true << true;
    QTest::newRow("clear, close box") << clear << int(Answer::Cancel) << clearCue << true << true;
    QTest::newRow("clear, No") << clear << int(Answer::No) << clearCue << false << false;
    QTest::newRow("keep, Yes") << keep << int(Answer::Yes) << keepCue << false << true;
    QTest::newRow("keep, close box") << keep << int(Answer::Cancel) << keepCue << false << true;
    QTest::newRow("keep, No") << keep << int(Answer::No) << keepCue << false << false;
}

// The cue sounds before the question; every answer but No ends the program, "Anschlüsse
// löschen" after writing 0. The box stays open for 20 ms, during which the refresh cycle
// goes on; once the main window has closed no tick writes again.
void TestShutdown::exitCommands()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(QString, cue);
    QFETCH(bool, clears);
    QFETCH(bool, closes);
    static const char* const answerNames[] = {"Yes", "No", "Cancel"};

    Fixture fixture;
    outputsOneAndEightOn(fixture);
    TForm1& form = fixture.form1();
    fixture.prompts.answers.enqueue(Answer(answer));
    fixture.prompts.whileConfirmOpen = [&fixture] { fixture.advance(20); };
    form.findChild<QAction*>(command)->trigger();

    QStringList expected = {QStringLiteral("t=15 cue ") + cue,
                            QStringLiteral("t=15 ") + question + answerNames[answer]};
    if (clears)
        expected << QStringLiteral("t=35 port 888 = 0");
    QCOMPARE(fixture.log.lines(), expected);
    QCOMPARE(form.isVisible(), !closes);
    QCOMPARE(fixture.engine.isShutDown(), closes);

    fixture.advance(1000);
    QCOMPARE(fixture.log.lines(), expected);
    const qint64 lastWrite = closes ? (clears ? 35 : 30) : 1030;
    QCOMPARE(fixture.port.writes().last().time, lastWrite);
    QCOMPARE(fixture.port.byteAt(888), clears ? 0 : 129);
    // The states follow the port's last byte, so whoever watches them sees what was cleared.
    QCOMPARE(outputs(form), clears ? QStringLiteral("leds 11111111 on --------")
                                   : QStringLiteral("leds 81234568 on x------x"));
    QCOMPARE(int(fixture.core().outputs.byte()), clears ? 0 : 129);
}

// The main window's own close box ends the program without question, cue or write.
void TestShutdown::mainWindowCloseBox()
{
    Fixture fixture;
    outputsOneAndEightOn(fixture);
    fixture.form1().windowHandle()->close();

    QVERIFY(!fixture.form1().isVisible());
    QVERIFY(fixture.engine.isShutDown());
    fixture.advance(1000);
    QCOMPARE(fixture.log.lines(), QStringList());
    QCOMPARE(fixture.port.writes().last().time, 10);
    QCOMPARE(fixture.port.byteAt(888), 129);
}

void TestShutdown::endedWhileTheExitQuestionIsOpen_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    const QString clear = QStringLiteral("Anschlsselschen1");
    const QString keep = QStringLiteral("Anschlssebeibehalten1");
    QTest::newRow("clear, Yes") << clear << int(Answer::Yes);
    QTest::newRow("clear, close box") << clear << int(Answer::Cancel);
    QTest::newRow("keep, Yes") << keep << int(Answer::Yes);
}

// The program is ended from outside (a signal closes the main window) while the question of
// an exit command is open: the end keeps the outputs, and the answer that comes back when
// the box goes writes nothing.
void TestShutdown::endedWhileTheExitQuestionIsOpen()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    Fixture fixture;
    outputsOneAndEightOn(fixture);
    fixture.prompts.answers.enqueue(Answer(answer));
    fixture.prompts.whileConfirmOpen = [&fixture] {
        fixture.advance(20);
        fixture.form1().close();
    };
    fixture.form1().findChild<QAction*>(command)->trigger();

    QVERIFY(!fixture.form1().isVisible());
    QVERIFY(fixture.engine.isShutDown());
    QCOMPARE(fixture.port.writes().last().time, 30);
    QCOMPARE(fixture.port.byteAt(888), 129);
}

void TestShutdown::clearingFails_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("error");
    QTest::newRow("address no number") << false << "'$' ist kein gültiger Integerwert.";
    QTest::newRow("write refused") << true << "Privilegierte Anweisung.";
}

// "Anschlüsse löschen" answered Yes, but the port cannot be cleared: the error is shown and
// the program goes on as before.
void TestShutdown::clearingFails()
{
    QFETCH(bool, refused);
    QFETCH(QString, error);
    Fixture fixture;
    outputsOneAndEightOn(fixture);
    if (refused)
        fixture.port.refusing = true;
    else
        fixture.program->port().setAddress(OutputAddress::fromDialogText(QString()));
    fixture.prompts.answers.enqueue(Answer::Yes);
    fixture.form1().Anschlsselschen1->trigger();
    Fixture::settle();

    const QStringList expected = {
        QStringLiteral("t=15 cue Sounds\\Achtung.wav"),
        QStringLiteral("t=15 ") + question + QStringLiteral("Yes"),
        QStringLiteral("t=15 error Velumat: ") + error,
    };
    QCOMPARE(fixture.log.lines(), expected);
    QVERIFY(fixture.form1().isVisible());
    QVERIFY(!fixture.engine.isShutDown());

    fixture.port.refusing = false;
    fixture.program->port().setAddress(OutputAddress::defaultAddress());
    fixture.advance(20);
    QCOMPARE(fixture.log.lines(), expected);
    QCOMPARE(fixture.port.writes().last().time, 30);
    QCOMPARE(fixture.port.byteAt(888), 129);
}

QTEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"
