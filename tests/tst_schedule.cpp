/*
 * Checks how a time-switch plan travels between the rows, the memo and a file, without any window.
 * Each test builds its own CoreFixture and temporary folder, drives the engine through the small
 * helpers below and then compares file bytes, the 32 texts, the memo and the fixture's log. A save
 * stacks the current texts on top of the memo and writes the whole memo, so repeated saves grow
 * the file; opening replaces the memo and fills the texts from its first 32 lines. Tests that
 * compare the log clear it first, after their setup.
 */
#include "core_fixture.h"
#include "schedule.h"
#include "schedule_texts.h"
#include "test_files.h"
#include "time_switch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

Schedule& schedule(CoreFixture& fixture)
{
    return fixture.core().schedule;
}

QStringList texts(CoreFixture& fixture)
{
    return fixture.core().timeSwitch.scheduleTexts();
}

void setTexts(CoreFixture& fixture, const QStringList& texts)
{
    fixture.core().timeSwitch.setScheduleTexts(texts);
}

// Saving: the 32 texts go in front of the memo's lines, then the memo is written.
void saveFile(CoreFixture& fixture, const QString& fileName)
{
    fixture.act([&] {
        // The order matters: writing first would leave the current texts out of the file. The memo
        // also keeps the added texts when the write fails, which the failure tests below rely on.
        schedule(fixture).addTextsToMemo();
        schedule(fixture).writeMemo(fileName);
    });
}

// Gives back no result; a refused file shows as an error line in the fixture's log, with texts and
// memo unchanged.
void openFile(CoreFixture& fixture, const QString& fileName)
{
    fixture.act([&] { schedule(fixture).open(fileName); });
}

// The lines come back separated by CR LF, whichever breaks the file or the caller used.
QString memo(CoreFixture& fixture)
{
    return schedule(fixture).memo().text();
}

} // namespace

// The time switch's schedule on the engine alone: the file it is saved to and opened from,
// the memo that carries it, and the 32 texts.
class TestSchedule : public QObject {
    Q_OBJECT
private slots:
    void freshSave();
    void secondSave();
    void linesInFileOrder();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row,
    // so the two names must change together.
    void open_data();
    void open();
    void failedOpenOrSaveChangesNothing_data();
    void failedOpenOrSaveChangesNothing();
    void openAtCapacity();
    void openOverwritesEveryDayDates();
    void memoChangedByTheUserIsSaved();
    void saveWithRoomAgainReplacesTheFile();
};

void TestSchedule::freshSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    CoreFixture fixture;
    fixture.log.clear();
    QSignalSpy memoChanges(&schedule(fixture), &Schedule::memoChanged);
    saveFile(fixture, path);

    const QByteArray expected = crLfLines(defaultTexts()) + "\r\n";
    // The 32 lines take 320 bytes, and the memo of a new fixture adds the closing CR LF, two more.
    // The fixed number guards against a change in the helpers that build the expected bytes.
    QCOMPARE(expected.size(), 322);
    QCOMPARE(readFile(path), expected);
    QCOMPARE(fixture.log.lines(), QStringList());
    QCOMPARE(memo(fixture), QString::fromLatin1(expected));
    // Adding 32 texts counts as one change of the memo, and writing it adds no further signal.
    QCOMPARE(memoChanges.size(), 1);

    // Opening it restores the defaults.
    setTexts(fixture, numbered("x", 32));
    QSignalSpy opened(&schedule(fixture), &Schedule::opened);
    // The rows hold x01 to x32 by now, so the defaults compared next must have come from the file.
    openFile(fixture, path);
    QCOMPARE(texts(fixture), defaultTexts());
    QCOMPARE(opened.size(), 1);
}

void TestSchedule::secondSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    // The older content must vanish completely: a save replaces the file and does not append to
    // it.
    QVERIFY(writeFile(path, "an older file"));
    CoreFixture fixture;
    fixture.log.clear();
    saveFile(fixture, path);
    saveFile(fixture, path);

    // The first save left its 32 texts in the memo, so the second puts another 32 above them: 320
    // + 320 + 2 = 642 bytes.
    const QByteArray expected =
        crLfLines(defaultTexts()) + crLfLines(defaultTexts()) + QByteArray("\r\n");
    QCOMPARE(expected.size(), 642);
    QCOMPARE(readFile(path), expected);
    QCOMPARE(fixture.log.lines(), QStringList());
}

// Per output its start time, start date, end time and end date, output 1 first.
void TestSchedule::linesInFileOrder()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.zct"));
    const QString second = dir.filePath(QStringLiteral("second"));
    CoreFixture fixture;
    TimeSwitch& rows = fixture.core().timeSwitch;
    QStringList order;
    for (int n = 1; n <= 8; ++n) {
        // Each text names its output and field, so a swapped pair shows at once in a failed
        // comparison. The setters take such words as they are, without checking for a time or
        // date.
        const QString name = QStringLiteral("A%1 ").arg(n);
        rows.setStartTime(n, name + "Startzeit");
        rows.setStartDate(n, name + "Startdatum");
        rows.setEndTime(n, name + "Endzeit");
        rows.setEndDate(n, name + "Enddatum");
        order << name + "Startzeit" << name + "Startdatum" << name + "Endzeit" << name + "Enddatum";
    }
    QCOMPARE(texts(fixture), order);
    saveFile(fixture, first);
    QCOMPARE(readFile(first), crLfLines(order) + "\r\n");

    // The current texts come first, then the first save's; a name without extension is kept.
    rows.setStartTime(1, QStringLiteral("14:30:00"));
    saveFile(fixture, second);
    QStringList current = order;
    current[0] = QStringLiteral("14:30:00");
    QCOMPARE(readFile(second), crLfLines(current) + crLfLines(order) + "\r\n");
    // The exact list also shows that no extension was added to "second" and that no extra file was
    // left beside the two.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"first.zct", "second"}));
}

void TestSchedule::open_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expectedTexts");
    // The memo's text after opening, with CR LF line breaks.
    QTest::addColumn<QString>("memoText");

    // Eight lines more than there are texts: L33 to L40 reach no row but stay in the memo.
    const QByteArray fortyLines = crLfLines(numbered("L", 40));
    QTest::newRow("40 lines") << fortyLines << numbered("L", 32) << QString::fromLatin1(fortyLines);

    const QByteArray tenLines = crLfLines(numbered("L", 10));
    QStringList tenTexts = numbered("L", 10);
    // A file with fewer than 32 lines empties the remaining texts instead of leaving their old
    // values.
    while (tenTexts.size() < 32)
        tenTexts << QString();
    QTest::newRow("10 lines") << tenLines << tenTexts << QString::fromLatin1(tenLines);

    QByteArray lfOnly = fortyLines;
    lfOnly.replace("\r\n", "\n");
    QTest::newRow("LF only") << lfOnly << numbered("L", 32) << QString::fromLatin1(fortyLines);

    QByteArray crOnly = fortyLines;
    crOnly.replace("\r\n", "\r");
    QTest::newRow("CR only") << crOnly << numbered("L", 32) << QString::fromLatin1(fortyLines);

    // CR, LF and CR LF each count as one break. After "b" comes an LF and then a CR LF, which
    // makes one empty line, not two. The last line needs no break to count, and the memo gains
    // none.
    QStringList mixedTexts = {"a", "b", "", "c", "d"};
    while (mixedTexts.size() < 32)
        mixedTexts << QString();
    QTest::newRow("mixed breaks") << QByteArray("a\rb\n\r\nc\r\nd") << mixedTexts
                                  << QStringLiteral("a\r\nb\r\n\r\nc\r\nd");

    // The file is read as Latin-1, one character per byte, so the three bytes of the mark become
    // three characters before the first time.
    QStringList bomTexts = defaultTexts();
    bomTexts[0] = QStringLiteral("\u00EF\u00BB\u00BF") + bomTexts[0];
    QTest::newRow("byte-order mark kept in the first text")
        << QByteArray("\xEF\xBB\xBF") + crLfLines(defaultTexts()) << bomTexts
        << QString::fromLatin1(QByteArray("\xEF\xBB\xBF") + crLfLines(defaultTexts()));

    QStringList nulTexts = {"A", "B"};
    while (nulTexts.size() < 32)
        nulTexts << QString();
    // The length of 11 is given because the constructor would otherwise stop at the NUL itself.
    // Everything from the NUL on is dropped, the later line D included.
    QTest::newRow("NUL ends the text")
        << QByteArray("A\r\nB\0C\r\nD\r\n", 11) << nulTexts << QStringLiteral("A\r\nB");

    // Unlike the memo of a new fixture, the one left by an empty file adds no CR LF to the next
    // save.
    QTest::newRow("empty file") << QByteArray() << QStringList(32, QString()) << QString();

    QStringList latinTexts = {QStringLiteral("Müller \u00B0"), QStringLiteral("\u00A0x")};
    while (latinTexts.size() < 32)
        latinTexts << QString();
    QTest::newRow("8-bit characters") << QByteArray("M\xFCller \xB0\r\n\xA0x\r\n") << latinTexts
                                      << QStringLiteral("Müller \u00B0\r\n\u00A0x\r\n");
}

void TestSchedule::open()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expectedTexts);
    QFETCH(QString, memoText);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    const QString copy = dir.filePath(QStringLiteral("copy.zct"));
    QVERIFY(writeFile(path, file));
    CoreFixture fixture;
    // The file carries no selection, so a ticked row shows whether opening wrongly resets it.
    fixture.core().timeSwitch.setSelected(1, true);
    fixture.log.clear();
    openFile(fixture, path);

    QCOMPARE(texts(fixture), expectedTexts);
    QCOMPARE(memo(fixture), memoText);
    QCOMPARE(fixture.log.lines(), QStringList());
    // The texts change; the boxes stay as they were.
    QVERIFY(fixture.core().timeSwitch.row(1).selected);

    // The next save writes the 32 texts and then what the memo held, byte for byte.
    saveFile(fixture, copy);
    // For the row with 10 lines the copy has 42: ten filled texts, 22 empty ones, then the ten
    // lines of the memo. A file with bare LF or CR breaks comes back with CR LF.
    QCOMPARE(readFile(copy), crLfLines(expectedTexts) + memoText.toLatin1());
}

void TestSchedule::failedOpenOrSaveChangesNothing_data()
{
    QTest::addColumn<bool>("save");
    // The file's name, within the test's folder unless it is absolute or empty.
    QTest::addColumn<QString>("name");
    // What the file holds before; a null array for no file.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("diskFull");
    // The message; %1 stands for the file's path.
    QTest::addColumn<QString>("message");

    QTest::newRow("open without a name")
        << false << QString() << QByteArray() << false
        << "Datei %1 kann nicht geöffnet werden. No file name specified";
    QTest::newRow("open a missing file")
        << false << "nirgends.zct" << QByteArray() << false
        << "Datei %1 kann nicht geöffnet werden. No such file or directory";
    // Each line is five bytes, such as L01 and CR LF, 160 in all; the filler brings the file to
    // one byte above the capacity.
    const QByteArray lines = crLfLines(numbered("L", 32));
    QTest::newRow("open a file above capacity")
        << false << "gross.zct"
        << lines + QByteArray(ScheduleFile::capacity + 1 - lines.size(), 'x') << false
        << "Text überschreitet Memo-Kapazität";
    // A device that gives bytes without end is refused the same way, without hanging.
    if (QFile::exists(QStringLiteral("/dev/zero")))
        QTest::newRow("open an endless device")
            << false << "/dev/zero" << QByteArray() << false << "Text überschreitet Memo-Kapazität";
    // A save does not create the folders missing on the way to the file.
    QTest::newRow("save into a missing folder")
        << true << "fehlt/plan.zct" << QByteArray() << false
        << "Datei \"%1\" kann nicht erstellt werden. No such file or directory";
    // The save has 293 bytes to write, 32 lines of nine and five for Notiz, so it breaks off in
    // the middle while the older file must survive.
    QTest::newRow("save on a disk that fills up part-way")
        << true << "plan.zct" << crLfLines(numbered("alt", 40)) << true << "Stream-Schreibfehler";
}

void TestSchedule::failedOpenOrSaveChangesNothing()
{
    QFETCH(bool, save);
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(bool, diskFull);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // An empty name must stay empty, since filePath would turn it into the folder itself. An
    // absolute name is used as it is, because filePath takes relative ones.
    const QString path = name.isEmpty() || QDir::isAbsolutePath(name) ? name : dir.filePath(name);
    if (!before.isNull())
        QVERIFY(writeFile(path, before));
    // Taken after the older file is written and before the attempt, so that a leftover temporary
    // file would show as a difference.
    const QStringList entriesBefore = entries(dir);
    CoreFixture fixture;
    if (diskFull)
        schedule(fixture).file().setWriter(fullAfter100Bytes);
    setTexts(fixture, numbered("typed", 32));
    schedule(fixture).setMemoText(QStringLiteral("Notiz"));
    fixture.log.clear();
    if (save)
        saveFile(fixture, path);
    else
        openFile(fixture, path);

    QCOMPARE(fixture.log.lines(),
             QStringList{"t=0 error " + QString(message).replace(QLatin1String("%1"), path)});
    // The texts stay; a save has put them on top of the memo all the same.
    QCOMPARE(texts(fixture), numbered("typed", 32));
    QCOMPARE(memo(fixture),
             save ? QString::fromLatin1(crLfLines(numbered("typed", 32))) + QStringLiteral("Notiz")
                  : QStringLiteral("Notiz"));
    // The file and its folder are as they were: no new file, no file left half-written.
    QCOMPARE(entries(dir), entriesBefore);
    if (!before.isNull())
        QCOMPARE(readFile(path), before);
}

void TestSchedule::openAtCapacity()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("voll.zct"));
    const QByteArray lines = crLfLines(numbered("L", 32));
    QVERIFY(writeFile(path, lines + QByteArray(ScheduleFile::capacity - lines.size(), 'x')));
    CoreFixture fixture;
    fixture.log.clear();
    openFile(fixture, path);

    QCOMPARE(fixture.log.lines(), QStringList());
    QCOMPARE(texts(fixture), numbered("L", 32));
}

// An every-day row's dates are overwritten by an opened file until the date changes; the row
// stays an every-day row.
void TestSchedule::openOverwritesEveryDayDates()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    QVERIFY(writeFile(path, crLfLines(numbered("L", 32))));
    CoreFixture fixture;
    fixture.advance(1100);
    TimeSwitch& rows = fixture.core().timeSwitch;
    rows.setEveryDay(2, true);
    // Confirms that ticking has filled in the date, so that the change seen afterwards is the
    // opened file's doing.
    QCOMPARE(rows.row(2).startDate, QStringLiteral("15.12.26"));
    openFile(fixture, path);

    QCOMPARE(rows.row(2).startDate, QStringLiteral("L06"));
    QCOMPARE(rows.row(2).endDate, QStringLiteral("L08"));
    QVERIFY(rows.row(2).everyDay);
}

// The user's own lines in the memo travel with the file, behind the 32 texts.
void TestSchedule::memoChangedByTheUserIsSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    CoreFixture fixture;
    QSignalSpy memoChanges(&schedule(fixture), &Schedule::memoChanged);
    schedule(fixture).setMemoText(QStringLiteral("Notiz\nzweite Zeile"));
    // The plain LF given to setMemoText is turned into CR LF in the memo, before any save.
    QCOMPARE(memo(fixture), QStringLiteral("Notiz\r\nzweite Zeile"));
    QCOMPARE(memoChanges.size(), 1);
    saveFile(fixture, path);
    // The memo's last line has no break, and the save adds none.
    QCOMPARE(readFile(path), crLfLines(defaultTexts()) + "Notiz\r\nzweite Zeile");
}

void TestSchedule::saveWithRoomAgainReplacesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    QVERIFY(writeFile(path, crLfLines(numbered("alt", 40))));
    CoreFixture fixture;
    schedule(fixture).file().setWriter(fullAfter100Bytes);
    saveFile(fixture, path);

    // Puts a plain write in place of the failing one, on the same schedule, so the memo from the
    // failed save is still there.
    schedule(fixture).file().setWriter(
        [](QIODevice& file, const QByteArray& bytes) { return file.write(bytes); });
    saveFile(fixture, path);
    // The failed save had already added its texts to the memo, so the file holds the defaults
    // twice although it was written successfully once. Nothing of the older file remains.
    QCOMPARE(readFile(path), crLfLines(defaultTexts() + defaultTexts()) + "\r\n");
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
