#include "control_names.h"
#include "fixture.h"
#include "main_window.h"
#include "schedule_texts.h"
#include "test_files.h"
#include "time_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

TTime1& timeWindow(Fixture& fixture)
{
    return fixture.program->Time1();
}

QStringList fields(Fixture& fixture)
{
    QStringList texts;
    for (QLineEdit* TTime1::*edit : scheduleFileOrder())
        texts << (timeWindow(fixture).*edit)->text();
    return texts;
}

void setFields(Fixture& fixture, const QStringList& texts)
{
    const auto order = scheduleFileOrder();
    for (int i = 0; i < 32; ++i)
        (timeWindow(fixture).*order[i])->setText(texts.value(i));
}

// "Datei" / "Speicher" with the save dialog answered by name, or cancelled.
void saveFile(Fixture& fixture, const std::optional<QString>& name)
{
    fixture.prompts.fileNames.enqueue(name);
    timeWindow(fixture).Speicher1->trigger();
    Fixture::settle();
}

// "Datei" / "Öffnen" with the open dialog answered by name, or cancelled.
void openFile(Fixture& fixture, const std::optional<QString>& name)
{
    fixture.prompts.fileNames.enqueue(name);
    timeWindow(fixture).ffnen1->trigger();
    Fixture::settle();
}

QString memo(Fixture& fixture)
{
    return timeWindow(fixture).Memo1->toPlainText();
}

QString saveDialog(const QString& currentName)
{
    return QStringLiteral("t=0 save dialog [Zeitschaltung (*.zct)] ") + currentName;
}

QString openDialog(const QString& currentName)
{
    return QStringLiteral("t=0 open dialog ") + currentName;
}

QString error(const QString& text)
{
    return QStringLiteral("t=0 error Velumat: ") + text;
}

} // namespace

// The menu "Datei" of the time-switch window: the save and open dialogs and the names they
// offer, the edits and the memo showing what was opened, the boxes of failures. The schedule
// file itself is tested on the engine alone.
class TestScheduleMenu : public QObject {
    Q_OBJECT
private slots:
    void freshSave();
    void secondSave();
    void linesInFileOrder();
    void open_data();
    void open();
    void openCancelledAfterANameReloadsThatFile();
    void failedOpenOrSaveChangesNothing_data();
    void failedOpenOrSaveChangesNothing();
    void openOverwritesLockedDates();
    void memoEditedByTheUserIsSaved();
    void saveCancelled();
    void saveAndOpenFromTheWindow();
};

void TestScheduleMenu::freshSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    Fixture fixture;
    fixture.log.clear();
    saveFile(fixture, path);

    const QByteArray expected = crLfLines(defaultTexts()) + "\r\n";
    QCOMPARE(expected.size(), 322);
    QCOMPARE(readFile(path), expected);
    QCOMPARE(fixture.log.lines(), QStringList{saveDialog(QString())});
    QCOMPARE(memo(fixture), defaultTexts().join(u'\n') + QStringLiteral("\n\n"));

    // Opening it restores the defaults.
    setFields(fixture, numbered("x", 32));
    openFile(fixture, path);
    QCOMPARE(fields(fixture), defaultTexts());
}

void TestScheduleMenu::secondSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    QVERIFY(writeFile(path, "an older file"));
    Fixture fixture;
    fixture.log.clear();
    saveFile(fixture, path);
    saveFile(fixture, path);

    const QByteArray expected =
        crLfLines(defaultTexts()) + crLfLines(defaultTexts()) + QByteArray("\r\n");
    QCOMPARE(expected.size(), 642);
    QCOMPARE(readFile(path), expected);
    QCOMPARE(fixture.log.lines(), (QStringList{saveDialog(QString()), saveDialog(path)}));
}

void TestScheduleMenu::linesInFileOrder()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.zct"));
    const QString second = dir.filePath(QStringLiteral("second"));
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    for (int n = 1; n <= 32; ++n)
        window.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n))
            ->setText(QStringLiteral("E%1").arg(n));
    saveFile(fixture, first);
    const QStringList order = {"E1",  "E13", "E25", "E23", "E2",  "E15", "E5",  "E3",
                               "E4",  "E16", "E11", "E8",  "E6",  "E18", "E17", "E14",
                               "E7",  "E19", "E26", "E20", "E9",  "E21", "E28", "E27",
                               "E10", "E22", "E30", "E29", "E12", "E24", "E32", "E31"};
    QCOMPARE(readFile(first), crLfLines(order) + "\r\n");

    // The current texts come first, then the first save's; a name without extension is kept.
    window.Edit1->setText(QStringLiteral("14:30:00"));
    saveFile(fixture, second);
    QStringList current = order;
    current[0] = QStringLiteral("14:30:00");
    QCOMPARE(readFile(second), crLfLines(current) + crLfLines(order) + "\r\n");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"first.zct", "second"}));
}

void TestScheduleMenu::open_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expectedFields");
    // The memo's text after opening, with CR LF line breaks.
    QTest::addColumn<QString>("memoText");

    // The memo shows its lines with plain line breaks and a no-break space as a blank, and
    // a save gives back what was opened all the same. What the file's lines become is
    // tested on the engine alone.
    QStringList mixedFields = {"a", "b", "", "c", "d"};
    while (mixedFields.size() < 32)
        mixedFields << QString();
    QTest::newRow("mixed breaks") << QByteArray("a\rb\n\r\nc\r\nd") << mixedFields
                                  << QStringLiteral("a\r\nb\r\n\r\nc\r\nd");

    QStringList latinFields = {QStringLiteral("Müller \u00B0"), QStringLiteral("\u00A0x")};
    while (latinFields.size() < 32)
        latinFields << QString();
    QTest::newRow("8-bit characters") << QByteArray("M\xFCller \xB0\r\n\xA0x\r\n") << latinFields
                                      << QStringLiteral("Müller \u00B0\r\n\u00A0x\r\n");
}

void TestScheduleMenu::open()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expectedFields);
    QFETCH(QString, memoText);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    const QString copy = dir.filePath(QStringLiteral("copy.zct"));
    QVERIFY(writeFile(path, file));
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    window.CheckBox1->setChecked(true);
    fixture.log.clear();
    openFile(fixture, path);

    QCOMPARE(fields(fixture), expectedFields);
    // The memo shows a no-break space as a blank, but keeps it in its text.
    QCOMPARE(memo(fixture), QString(memoText)
                                .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                .replace(QChar::Nbsp, u' '));
    QCOMPARE(fixture.log.lines(), QStringList{openDialog(QString())});
    QVERIFY(window.CheckBox1->isChecked());
    QCOMPARE(window.OpenDialog1.fileName(), path);
    QCOMPARE(window.SaveDialog1.fileName(), QString());

    // The next save writes the 32 texts and then what the memo held, byte for byte.
    saveFile(fixture, copy);
    QCOMPARE(readFile(copy), crLfLines(expectedFields) + memoText.toLatin1());
}

void TestScheduleMenu::openCancelledAfterANameReloadsThatFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    QVERIFY(writeFile(path, crLfLines(numbered("A", 32))));
    Fixture fixture;
    fixture.log.clear();
    openFile(fixture, path);
    QCOMPARE(fields(fixture), numbered("A", 32));

    QVERIFY(writeFile(path, crLfLines(numbered("B", 33))));
    setFields(fixture, numbered("typed", 32));
    openFile(fixture, std::nullopt);
    QCOMPARE(fields(fixture), numbered("B", 32));
    QCOMPARE(memo(fixture), numbered("B", 33).join(u'\n') + u'\n');
    QCOMPARE(fixture.log.lines(), (QStringList{openDialog(QString()), openDialog(path)}));
}

void TestScheduleMenu::failedOpenOrSaveChangesNothing_data()
{
    QTest::addColumn<bool>("save");
    // The name given in the file dialog, within the test's folder unless it is absolute; an
    // empty name cancels the dialog.
    QTest::addColumn<QString>("name");
    // What the file holds before; a null array for no file.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("diskFull");
    // The text of the error box; %1 stands for the file's path.
    QTest::addColumn<QString>("message");

    QTest::newRow("open cancelled before any name")
        << false << QString() << QByteArray() << false
        << "Datei %1 kann nicht geöffnet werden. No file name specified.";
    QTest::newRow("open a missing file")
        << false << "nirgends.zct" << QByteArray() << false
        << "Datei %1 kann nicht geöffnet werden. No such file or directory.";
    QTest::newRow("save into a missing folder")
        << true << "fehlt/plan.zct" << QByteArray() << false
        << "Datei \"%1\" kann nicht erstellt werden. No such file or directory.";
    QTest::newRow("save on a disk that fills up part-way")
        << true << "plan.zct" << crLfLines(numbered("alt", 40)) << true << "Stream-Schreibfehler.";
}

void TestScheduleMenu::failedOpenOrSaveChangesNothing()
{
    QFETCH(bool, save);
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(bool, diskFull);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = name.isEmpty() || QDir::isAbsolutePath(name) ? name : dir.filePath(name);
    if (!before.isNull())
        QVERIFY(writeFile(path, before));
    const QStringList entriesBefore = entries(dir);
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    if (diskFull)
        fixture.core().schedule.file().setWriter(fullAfter100Bytes);
    setFields(fixture, numbered("typed", 32));
    window.Memo1->setPlainText(QStringLiteral("Notiz"));
    fixture.log.clear();
    const std::optional<QString> answer = path.isEmpty() ? std::nullopt : std::optional(path);
    if (save)
        saveFile(fixture, answer);
    else
        openFile(fixture, answer);

    QCOMPARE(fixture.log.lines(),
             (QStringList{save ? saveDialog(QString()) : openDialog(QString()),
                          error(QString(message).replace(QLatin1String("%1"), path))}));
    // The fields keep their texts; a save has put them on top of the memo all the same.
    QCOMPARE(fields(fixture), numbered("typed", 32));
    QCOMPARE(memo(fixture), save ? numbered("typed", 32).join(u'\n') + QStringLiteral("\nNotiz")
                                 : QStringLiteral("Notiz"));
    // The file and its folder are as they were: no new file, no file left half-written.
    QCOMPARE(entries(dir), entriesBefore);
    if (!before.isNull())
        QCOMPARE(readFile(path), before);
    // The dialog offers the name given next time.
    QCOMPARE((save ? window.SaveDialog1 : window.OpenDialog1).fileName(), path);
}

void TestScheduleMenu::openOverwritesLockedDates()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    QVERIFY(writeFile(path, crLfLines(numbered("L", 32))));
    Fixture fixture;
    fixture.advance(1100);
    TTime1& window = timeWindow(fixture);
    window.CheckBox10->setChecked(true);
    QCOMPARE(window.Edit15->text(), QStringLiteral("15.12.26"));
    openFile(fixture, path);

    QCOMPARE(window.Edit15->text(), QStringLiteral("L06"));
    QCOMPARE(window.Edit3->text(), QStringLiteral("L08"));
    QVERIFY(window.CheckBox10->isChecked());
    QVERIFY(!window.Edit15->isEnabled());
    QVERIFY(!window.Edit3->isEnabled());
}

void TestScheduleMenu::memoEditedByTheUserIsSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    Fixture fixture;
    timeWindow(fixture).Memo1->setPlainText(QStringLiteral("Notiz\nzweite Zeile"));
    saveFile(fixture, path);
    QCOMPARE(readFile(path), crLfLines(defaultTexts()) + "Notiz\r\nzweite Zeile");
}

void TestScheduleMenu::saveCancelled()
{
    QTemporaryDir dir;
    Fixture fixture;
    fixture.log.clear();
    saveFile(fixture, std::nullopt);
    saveFile(fixture, std::nullopt);

    QCOMPARE(fixture.log.lines(), (QStringList{saveDialog(QString()), saveDialog(QString())}));
    QCOMPARE(memo(fixture), (defaultTexts() + defaultTexts()).join(u'\n') + "\n\n");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestScheduleMenu::saveAndOpenFromTheWindow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.zct"));
    Fixture fixture;
    TTime1& window = timeWindow(fixture);
    fixture.modality.scripts[QStringLiteral("Time1")] = [&](QDialog&) {
        QTest::keyClicks(window.Edit1, QStringLiteral("1"));
        fixture.prompts.fileNames.enqueue(path);
        window.Speicher1->trigger();
        window.Edit1->setText(QStringLiteral("anders"));
        fixture.prompts.fileNames.enqueue(std::nullopt);
        window.ffnen1->trigger();
        Fixture::settle();
        QTest::mouseClick(window.Button2, Qt::LeftButton);
    };
    fixture.log.clear();
    fixture.form1().Zeitschalter1Click();

    QCOMPARE(fixture.log.lines(),
             (QStringList{"t=0 show Time1", saveDialog(QString()), openDialog(QString()),
                          error("Datei  kann nicht geöffnet werden. No file name specified."),
                          "t=0 hidden Time1"}));
    QCOMPARE(window.Edit1->text(), QStringLiteral("anders"));
    QStringList saved = defaultTexts();
    saved[0] = QStringLiteral("00:00:001");
    QCOMPARE(readFile(path), crLfLines(saved) + "\r\n");
}

QTEST_MAIN(TestScheduleMenu)
#include "tst_schedule_menu.moc"
