/*
 * Checks how a message becomes a journal line and which messages are written at all. The static
 * lineFor is tested row by row for the format, and a Journal with a lambda as its sink is then led
 * through errors, recoveries and forgetting to see which lines come out.
 */
#include "journal.h"

#include <QTest>

// The service's journal lines: a priority journald reads, one line each, every distinct error
// once until its trouble is over.
class TestJournal : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void errorsOnceUntilRecovered();
};

void TestJournal::lines_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("error") << 3 << QStringLiteral("Privilegierte Anweisung")
                           << QStringLiteral("<3>velumatd: Privilegierte Anweisung\n");
    QTest::newRow("warning") << 4 << QStringLiteral("a") << QStringLiteral("<4>velumatd: a\n");
    QTest::newRow("info") << 6 << QStringLiteral("a") << QStringLiteral("<6>velumatd: a\n");
    // Each line-end character becomes one space, so the pair \r\n leaves two. A real line break
    // would start a second journal entry without a priority.
    QTest::newRow("a line end inside stays one line")
        << 3 << QStringLiteral("a\nb\r\nc") << QStringLiteral("<3>velumatd: a b  c\n");
    QTest::newRow("the window program's name goes")
        << 4 << QStringLiteral("velumat: Port 378: belegt")
        << QStringLiteral("<4>velumatd: Port 378: belegt\n");
}

void TestJournal::lines()
{
    QFETCH(int, priority);
    QFETCH(QString, text);
    QFETCH(QString, line);
    // The number is cast straight to the enum, so the enum's values must stay the syslog levels 3,
    // 4 and 6 that appear in the prefix.
    QCOMPARE(Journal::lineFor(Journal::Priority(priority), text), line);
}

void TestJournal::errorsOnceUntilRecovered()
{
    QStringList written;
    Journal journal([&](const QString& line) { written << line.trimmed(); });
    // No error is outstanding yet, so this must write nothing.
    journal.recovered(QStringLiteral("nothing was wrong"));
    // Six reports give two lines: errors are told apart by their text, and alternating them shows
    // that more than the last one is remembered.
    for (int tick = 0; tick < 3; ++tick) {
        journal.report(QStringLiteral("Privilegierte Anweisung"));
        journal.report(QStringLiteral("'x' ist kein gültiger Integerwert"));
    }
    journal.recovered(QStringLiteral("Port 378 wieder beschreibbar"));
    // The first recovery ended the trouble for both errors, so the repeated one is silent.
    journal.recovered(QStringLiteral("Port 378 wieder beschreibbar"));
    journal.report(QStringLiteral("Privilegierte Anweisung"));
    // Clears the memory without writing a line, so the same error is written once more.
    journal.forgetErrors();
    journal.report(QStringLiteral("Privilegierte Anweisung"));
    QCOMPARE(written, QStringList({"<3>velumatd: Privilegierte Anweisung",
                                   "<3>velumatd: 'x' ist kein gültiger Integerwert",
                                   "<6>velumatd: Port 378 wieder beschreibbar",
                                   "<3>velumatd: Privilegierte Anweisung",
                                   "<3>velumatd: Privilegierte Anweisung"}));
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
