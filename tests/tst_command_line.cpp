#include "auto_window.h"
#include "command_line.h"
#include "fixture.h"
#include "log_lines.h"
#include "main_window.h"
#include "port_dialog.h"
#include "schedule_file.h"
#include "settings_store.h"
#include "test_files.h"
#include "time_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The command line: what each option asks, its errors, and how the program starts with it.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void helpListsEveryOption();
    void versionNamesTheProgram();
    void portIsUsedAsIfConfirmed();
    void portOverridesTheRememberedOne();
    void scheduleFile_data();
    void scheduleFile();
    void timeControlArmsTheRememberedRows();
    void autoControlStartsTheRememberedRows();
};

namespace {

CommandLine::Result parse(const QStringList& arguments)
{
    return CommandLine::parse(QStringList{QStringLiteral("velumat")} + arguments);
}

// The options as one readable line, so that a table row compares all of them at once.
QString describe(const StartOptions& options)
{
    QStringList parts;
    if (options.port)
        parts << QStringLiteral("port=%1").arg(options.port->dialogText());
    if (options.defaults)
        parts << QStringLiteral("defaults");
    if (!options.scheduleFile.isEmpty())
        parts << QStringLiteral("file=%1").arg(options.scheduleFile);
    if (options.timeControl)
        parts << QStringLiteral("time-control");
    if (options.autoControl)
        parts << QStringLiteral("auto-control");
    if (options.listPorts)
        parts << QStringLiteral("list-ports");
    return parts.join(u' ');
}

QByteArray scheduleBytes(const QStringList& texts)
{
    QByteArray bytes;
    for (const QString& text : texts)
        bytes += text.toLatin1() + "\r\n";
    return bytes;
}

} // namespace

void TestCommandLine::parses_data()
{
    const QString here = QDir::currentPath();
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("options");
    QTest::newRow("nothing") << QStringList() << "";
    QTest::newRow("--port") << QStringList{"--port", "3BC"} << "port=3BC";
    QTest::newRow("--port=VALUE") << QStringList{"--port=D010"} << "port=D010";
    QTest::newRow("--port lower case") << QStringList{"--port", "d010"} << "port=d010";
    QTest::newRow("--port HID board") << QStringList{"--port", "hid:ABCDE"} << "port=hid:ABCDE";
    QTest::newRow("--port inverted GPIO lines")
        << QStringList{"--port=gpio:!gpiochip0:5,6"} << "port=gpio:!gpiochip0:5,6";
    QTest::newRow("--port LCUS board")
        << QStringList{"--port", "lcus:/dev/ttyUSB0"} << "port=lcus:/dev/ttyUSB0";
    QTest::newRow("--defaults") << QStringList{"--defaults"} << "defaults";
    QTest::newRow("relative schedule file, made absolute")
        << QStringList{"plan.zct"} << "file=" + here + "/plan.zct";
    QTest::newRow("absolute schedule file") << QStringList{"/a/b.zct"} << "file=/a/b.zct";
    QTest::newRow("file after --") << QStringList{"--", "-x.zct"} << "file=" + here + "/-x.zct";
    QTest::newRow("--time-control") << QStringList{"--time-control"} << "time-control";
    QTest::newRow("--auto-control") << QStringList{"--auto-control"} << "auto-control";
    QTest::newRow("--list-ports") << QStringList{"--list-ports"} << "list-ports";
    QTest::newRow("all together") << QStringList{"--time-control", "/p.zct",    "--port", "378",
                                                 "--auto-control", "--defaults"}
                                  << "port=378 defaults file=/p.zct time-control auto-control";
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, options);
    const CommandLine::Result result = parse(arguments);
    QCOMPARE(int(result.outcome), int(CommandLine::Outcome::Start));
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(describe(result.options), options);
}

void TestCommandLine::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--colour"} << "colour";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "x";
    QTest::newRow("a second file") << QStringList{"a.zct", "b.zct"} << "Nur eine Zeitplandatei";
    QTest::newRow("--port without value") << QStringList{"--port"} << "port";
    QTest::newRow("--port not hexadecimal") << QStringList{"--port", "xyz"} << "»xyz«";
    QTest::newRow("--port with $") << QStringList{"--port", "$378"} << "»$378«";
    QTest::newRow("--port beyond 16 bits") << QStringList{"--port", "1D010"} << "»1D010«";
    QTest::newRow("--port empty") << QStringList{"--port="} << "»«";
    QTest::newRow("--port HID ID too long")
        << QStringList{"--port", "hid:ABCDEF"}
        << "--port „hid:ABCDEF“: Die Kennung einer HID-Relaiskarte hat fünf Zeichen";
    QTest::newRow("--port bad GPIO line list")
        << QStringList{"--port", "gpio:gpiochip0:5,,6"} << "„“ ist keine Leitungsnummer";
    QTest::newRow("--port no known kind")
        << QStringList{"--port", "usb:1"} << "»usb:1« ist keine Portadresse";
    QTest::newRow("--port twice") << QStringList{"--port", "378", "--port", "3BC"} << "einmal";
    QTest::newRow("empty file name") << QStringList{""} << "leer";
}

void TestCommandLine::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CommandLine::Result result = parse(arguments);
    QCOMPARE(int(result.outcome), int(CommandLine::Outcome::UsageError));
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.text.startsWith(QStringLiteral("velumat: ")), qPrintable(result.text));
    QVERIFY2(result.text.contains(message), qPrintable(result.text));
    QVERIFY2(result.text.contains(QStringLiteral("--help")), qPrintable(result.text));
}

void TestCommandLine::helpListsEveryOption()
{
    for (const QString& option : {QStringLiteral("-h"), QStringLiteral("--help")}) {
        const CommandLine::Result result = parse({option, QStringLiteral("--colour")});
        QCOMPARE(int(result.outcome), int(CommandLine::Outcome::UsageError));
        const CommandLine::Result help = parse({option});
        QCOMPARE(int(help.outcome), int(CommandLine::Outcome::ShowText));
        QCOMPARE(help.exitCode, 0);
        for (const char* expected :
             {"-h, --help", "-v, --version", "--port <ADRESSE>", "--defaults", "--time-control",
              "--auto-control", "--list-ports", "ZEITPLAN.zct",
              "Listet die Parallelports und Relaiskarten dieses Rechners auf und beendet sich."})
            // Long descriptions are wrapped.
            QVERIFY2(help.text.simplified().contains(QLatin1String(expected)), expected);
    }
}

void TestCommandLine::versionNamesTheProgram()
{
    for (const QString& option : {QStringLiteral("-v"), QStringLiteral("--version")}) {
        const CommandLine::Result result = parse({option, QStringLiteral("plan.zct")});
        QCOMPARE(int(result.outcome), int(CommandLine::Outcome::ShowText));
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.text.startsWith(QStringLiteral("velumat 1.")), qPrintable(result.text));
        QVERIFY2(result.text.split(u'\n').value(1).startsWith(
                     QStringLiteral("Lizenz: GPL-3.0-or-later, GNU General Public License "
                                    "Version 3 oder neuer")),
                 qPrintable(result.text));
    }
}

void TestCommandLine::portIsUsedAsIfConfirmed()
{
    Fixture f(false);
    f.options.port = OutputAddress::fromDialogText(QStringLiteral("3BC"));
    f.start();
    f.advance(25);
    QCOMPARE(f.program->port().PortAddress(), QStringLiteral("$3BC"));
    QCOMPARE(f.program->Port1().Edit1->text(), QStringLiteral("3BC"));
    QCOMPARE(f.log.filtered(QStringLiteral("port ")), QStringList{at(0, "port 956 = 0")});
    for (const RecordingPortDevice::Write& write : f.port.writes())
        QCOMPARE(write.port, quint16(0x3BC));
}

void TestCommandLine::portOverridesTheRememberedOne()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("velumat.conf")), [](const QString&) {});
    QVERIFY(store.save({{QStringLiteral("Port1/PortAddress"), QStringLiteral("$D010")},
                        {QStringLiteral("Port1/Edit1"), QStringLiteral("D010")}}));
    Fixture f(false);
    f.settings = &store;
    f.options.port = OutputAddress::fromDialogText(QStringLiteral("278"));
    f.start();
    QCOMPARE(f.log.filtered(QStringLiteral("port ")), QStringList{at(0, "port 632 = 0")});
    QCOMPARE(f.program->Port1().Edit1->text(), QStringLiteral("278"));
    // Remembered from now on, like a confirmed dialog.
    f.form1().close();
    QCOMPARE(store.load().value(QStringLiteral("Port1/PortAddress")).toString(),
             QStringLiteral("$278"));
}

void TestCommandLine::scheduleFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("firstField");
    QTest::newRow("good file") << scheduleBytes({"07:30:00", "15.12.26"}) << true << ""
                               << "07:30:00";
    QTest::newRow("missing file") << QByteArray() << false
                                  << "kann nicht geöffnet werden. No such file or directory"
                                  << "00:00:00";
    QTest::newRow("above capacity") << QByteArray(ScheduleFile::capacity + 1, 'x') << true
                                    << "Text überschreitet Memo-Kapazität."
                                    << "00:00:00";
}

void TestCommandLine::scheduleFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, error);
    QFETCH(QString, firstField);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.zct"));
    if (exists)
        QVERIFY(writeFile(file, content));
    SettingsStore store(dir.filePath(QStringLiteral("velumat.conf")), [](const QString&) {});
    Fixture f(false);
    f.settings = &store;
    f.options.scheduleFile = file;
    f.start();
    Fixture::settle();

    TTime1& time = f.program->Time1();
    QCOMPARE(time.Edit1->text(), firstField);
    // As if the name had been confirmed in the open dialog: "Öffnen" offers it again.
    QCOMPARE(time.OpenDialog1.fileName(), file);
    const QStringList errors = f.log.filtered(QStringLiteral("error"));
    if (error.isEmpty()) {
        QCOMPARE(errors, QStringList());
        QCOMPARE(time.Edit13->text(), QStringLiteral("15.12.26"));
        QCOMPARE(time.Edit25->text(), QString()); // a line the file does not have
        // An opened schedule is remembered at once.
        QCOMPARE(store.load().value(QStringLiteral("Time1/Edit1")).toString(), firstField);
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(error), qPrintable(errors.first()));
        QCOMPARE(time.Edit13->text(), QStringLiteral("00.00.00"));
        QVERIFY(!QFile::exists(store.fileName()));
    }
    // The program runs on: the port is cleared and refreshed.
    f.advance(20);
    QCOMPARE(f.port.lastWrite().time, qint64(20));
}

void TestCommandLine::timeControlArmsTheRememberedRows()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("velumat.conf")), [](const QString&) {});
    // Row 3 selected and due three seconds after the start; row 4 due too, but not selected.
    QVERIFY(store.save({{QStringLiteral("Time1/Edit4"), QStringLiteral("13:05:12")},
                        {QStringLiteral("Time1/Edit16"), QStringLiteral("15.12.26")},
                        {QStringLiteral("Time1/CheckBox3"), true},
                        {QStringLiteral("Time1/Edit6"), QStringLiteral("13:05:12")},
                        {QStringLiteral("Time1/Edit18"), QStringLiteral("15.12.26")}}));
    Fixture f(false);
    f.settings = &store;
    f.options.timeControl = true;
    f.start();
    QVERIFY(!f.form1().CheckBox10->isChecked());
    f.program->startRequestedControls();
    QVERIFY(f.form1().CheckBox10->isChecked());
    QVERIFY(!f.form1().CheckBox9->isChecked());
    f.advance(4000);
    QCOMPARE(f.log.filtered(QStringLiteral("cue")),
             (QStringList{cue(0, "ZeitStart"), cue(3500, "A3Start")}));
    QVERIFY(f.form1().CheckBox3->isChecked());
    QVERIFY(!f.form1().CheckBox4->isChecked());
}

void TestCommandLine::autoControlStartsTheRememberedRows()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("velumat.conf")), [](const QString&) {});
    QVERIFY(store.save({{QStringLiteral("Auto/Edit6"), QStringLiteral("1000")},
                        {QStringLiteral("Auto/Edit4"), QStringLiteral("500")},
                        {QStringLiteral("Auto/CheckBox2"), true}}));
    Fixture f(false);
    f.settings = &store;
    f.options.autoControl = true;
    f.start();
    QCOMPARE(f.log.filtered(QStringLiteral("cue")), QStringList());
    f.program->startRequestedControls();
    QVERIFY(f.form1().CheckBox9->isChecked());
    QVERIFY(!f.form1().CheckBox10->isChecked());
    f.advance(2600);
    QCOMPARE(f.log.filtered(QStringLiteral("cue")),
             (QStringList{cue(0, "AutoStart"), cue(0, "A2Start"), cue(1000, "A2Ende"),
                          cue(2500, "A2Start")}));
}

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
