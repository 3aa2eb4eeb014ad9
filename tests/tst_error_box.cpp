/*
 * Checks how ErrorBox words a message, derives a title from the program's path, and turns reports
 * into boxes. The first two checks run over data tables. The others let scripted prompts write
 * each box shown into an event log and run the posted events by hand, so the log tells both what
 * was shown and when.
 */
#include "error_box.h"
#include "event_log.h"
#include "scripted_prompts.h"

#include <QCoreApplication>
#include <QTest>

class TestErrorBox : public QObject {
    Q_OBJECT
private slots:
    void boxText_data();
    void boxText();
    void applicationTitle_data();
    void applicationTitle();
    void shownAfterTheHandlerFromTheEventLoop();
    void oneBoxAtATimePerMessage();
};

void TestErrorBox::boxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("conversion error") << "'Edit1' ist kein gültiger Integerwert"
                                      << "'Edit1' ist kein gültiger Integerwert.";
    QTest::newRow("port refused") << "Privilegierte Anweisung"
                                  << "Privilegierte Anweisung.";
    QTest::newRow("ends with a full stop") << "Fertig."
                                           << "Fertig.";
    // A full stop is added only if the last character sorts after it: ')' is 0x29 and '.' is 0x2E,
    // so this text stays.
    QTest::newRow("ends with a bracket, which sorts before") << "(Fehler)"
                                                             << "(Fehler)";
    QTest::newRow("ends with an exclamation mark") << "Halt!"
                                                   << "Halt!";
    QTest::newRow("ends with a digit, which sorts after") << "Fehler 5"
                                                          << "Fehler 5.";
    // '/' (0x2F) and '-' in the next row (0x2D) are the direct neighbours of '.', so the two rows
    // pin the limit from both sides.
    QTest::newRow("ends with a slash, which sorts after") << "a/"
                                                          << "a/.";
    QTest::newRow("ends with a dash, which sorts before") << "a-"
                                                          << "a-";
    // With no last character to compare, nothing is added.
    QTest::newRow("empty") << ""
                           << "";
}

void TestErrorBox::boxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBox::boxText(message), text);
}

void TestErrorBox::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed: the first letter stays as it is") << "/usr/bin/velumat"
                                                                << "velumat";
    // Directory and extension go, the first letter is kept and the rest becomes lower case: "V" +
    // "elumat".
    QTest::newRow("upper case") << "/opt/VELUMAT.EXE"
                                << "Velumat";
    QTest::newRow("mixed case") << "build/ProgSteuerung"
                                << "Progsteuerung";
    QTest::newRow("dotted name keeps all but the extension") << "/x/Velu.MAT.bin"
                                                             << "Velu.mat";
}

void TestErrorBox::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ErrorBox::applicationTitle(path), title);
}

// A report made inside a handler must return before its box opens, so it is only queued.
void TestErrorBox::shownAfterTheHandlerFromTheEventLoop()
{
    EventLog log;
    ScriptedPrompts prompts(log);
    ErrorBox box(prompts, QStringLiteral("Velumat"));
    box.report(QStringLiteral("Privilegierte Anweisung"));
    QVERIFY(log.lines().isEmpty());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(log.lines(), QStringList({"error Velumat: Privilegierte Anweisung."}));
}

void TestErrorBox::oneBoxAtATimePerMessage()
{
    EventLog log;
    ScriptedPrompts prompts(log);
    ErrorBox box(prompts, QStringLiteral("Velumat"));
    const QString a = QStringLiteral("'$' ist kein gültiger Integerwert");
    const QString b = QStringLiteral("Privilegierte Anweisung");
    // While a box is open the same failure recurs; another one may still be shown.
    prompts.whileErrorOpen = [&] {
        box.report(a);
        box.report(b);
        // Runs while the first box is still open: the repeated a is dropped, b opens on top, which
        // makes two open at once.
        QCoreApplication::sendPostedEvents();
    };
    box.report(a);
    // The first report is still queued here, so this one must not add a second box.
    box.report(a);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(log.lines(), QStringList({"error Velumat: '$' ist kein gültiger Integerwert.",
                                       "error Velumat: Privilegierte Anweisung."}));
    QCOMPARE(prompts.maxOpenErrors, 2);

    // Once closed, the message may be shown again.
    prompts.whileErrorOpen = nullptr;
    // Without the hook this report adds exactly one line to the two already logged.
    box.report(a);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(log.lines().size(), 3);
}

// Posted events need a QCoreApplication, which this main creates without a GUI.
QTEST_GUILESS_MAIN(TestErrorBox)
#include "tst_error_box.moc"
