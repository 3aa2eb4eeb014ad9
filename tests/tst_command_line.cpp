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
    void remoteOptionsOverTheRemembered_data();
    void remoteOptionsOverTheRemembered();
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
    if (options.mqttUrl)
        parts << QStringLiteral("mqtt=%1").arg(*options.mqttUrl);
    if (options.mqttNode)
        parts << QStringLiteral("mqtt-node=%1").arg(*options.mqttNode);
    if (options.mqttPasswordFile)
        parts << QStringLiteral("mqtt-password-file=%1").arg(*options.mqttPasswordFile);
    if (options.mqttCaFile)
        parts << QStringLiteral("mqtt-ca=%1").arg(*options.mqttCaFile);
    if (!options.language.isEmpty())
        parts << QStringLiteral("language=%1").arg(options.language);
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
    QTest::newRow("--port, the lowest parallel port") << QStringList{"--port", "100"} << "port=100";
    QTest::newRow("--port just after the PCI configuration")
        << QStringList{"--port", "D00"} << "port=D00";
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
    QTest::newRow("--language de") << QStringList{"--language", "de"} << "language=de";
    QTest::newRow("--language=en") << QStringList{"--language=en"} << "language=en";
    QTest::newRow("--language with other options")
        << QStringList{"--language", "en", "--time-control"} << "time-control language=en";
    QTest::newRow("all together") << QStringList{"--time-control", "/p.zct",    "--port", "378",
                                                 "--auto-control", "--defaults"}
                                  << "port=378 defaults file=/p.zct time-control auto-control";
    QTest::newRow("--mqtt") << QStringList{"--mqtt", "mqtt://broker.lan"}
                            << "mqtt=mqtt://broker.lan";
    QTest::newRow("--mqtt TLS with user and port")
        << QStringList{"--mqtt=mqtts://ha@broker.lan:8884"} << "mqtt=mqtts://ha@broker.lan:8884";
    QTest::newRow("--mqtt-node") << QStringList{"--mqtt-node", "Keller_2-OG"}
                                 << "mqtt-node=Keller_2-OG";
    QTest::newRow("--mqtt-password-file and --mqtt-ca, made absolute")
        << QStringList{"--mqtt-password-file", "pw", "--mqtt-ca", "/etc/ca.crt"}
        << "mqtt-password-file=" + here + "/pw mqtt-ca=/etc/ca.crt";
    QTest::newRow("all of MQTT")
        << QStringList{"--mqtt",  "mqtts://ha@10.0.0.2",  "--mqtt-node", "keller", "--mqtt-ca",
                       "/ca.crt", "--mqtt-password-file", "/pw"}
        << "mqtt=mqtts://ha@10.0.0.2 mqtt-node=keller "
           "mqtt-password-file=/pw mqtt-ca=/ca.crt";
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
    QTest::newRow("--port with a line end")
        << QStringList{"--port", "378\n"} << "»378\\x0a« ist keine Portadresse";
    QTest::newRow("--port GPIO lines with a line end")
        << QStringList{"--port", "gpio:gpiochip0:5\n"}
        << "--port „gpio:gpiochip0:5\\x0a“: „5\\x0a“ ist keine Leitungsnummer";
    QTest::newRow("--port of a hundred thousand digits")
        << QStringList{"--port", QString(100000, u'7')}
        << "»" + QString(64, u'7') + "…« ist keine Portadresse";
    const QString noParallelPort =
        "wird nicht beschrieben: Unter 100 und bei CF8 bis CFF (hexadezimal) liegt kein "
        "Parallelport, sondern DMA-Controller, Tastatur-Controller, PCI-Konfiguration und "
        "Reset-Register.";
    QTest::newRow("--port 0") << QStringList{"--port", "0"} << "--port Adresse 0 " + noParallelPort;
    QTest::newRow("--port at the keyboard controller")
        << QStringList{"--port", "64"} << "--port Adresse 64 " + noParallelPort;
    QTest::newRow("--port at the reset register")
        << QStringList{"--port=cf9"} << "--port Adresse CF9 " + noParallelPort;
    QTest::newRow("empty file name") << QStringList{""} << "leer";
    const QString languages = "--language nimmt de (Deutsch) oder en (Englisch).";
    QTest::newRow("--language of no translation")
        << QStringList{"--language", "xx"} << "»xx« ist keine Sprache von Velumat: " + languages;
    QTest::newRow("--language as a locale")
        << QStringList{"--language", "en_GB"} << "»en_GB« ist keine Sprache";
    QTest::newRow("--language in capitals") << QStringList{"--language=DE"} << "»DE«";
    QTest::newRow("--language empty") << QStringList{"--language="} << "»« ist keine Sprache";
    QTest::newRow("--language without value") << QStringList{"--language"} << "language";
    QTest::newRow("--language twice")
        << QStringList{"--language", "de", "--language", "en"} << "--language kann nur einmal";
    QTest::newRow("--mqtt not an MQTT address") << QStringList{"--mqtt", "http://broker.lan"}
                                                << "»http://broker.lan« ist keine MQTT-Adresse";
    QTest::newRow("--mqtt without a scheme")
        << QStringList{"--mqtt", "broker.lan"} << "»broker.lan« ist keine MQTT-Adresse";
    QTest::newRow("--mqtt with a password, not repeated")
        << QStringList{"--mqtt", "mqtt://ha:Sesam@broker.lan"}
        << "Die MQTT-Adresse enthält ein Passwort";
    QTest::newRow("--mqtt twice") << QStringList{"--mqtt", "mqtt://a", "--mqtt", "mqtt://b"}
                                  << "--mqtt kann nur einmal";
    QTest::newRow("--mqtt-node with a topic level")
        << QStringList{"--mqtt-node", "haus/og"} << "Der Knotenname »haus/og« ist ungültig";
    QTest::newRow("--mqtt-node empty") << QStringList{"--mqtt-node="} << "Knotenname ist leer";
    QTest::newRow("--mqtt-password-file empty")
        << QStringList{"--mqtt-password-file="} << "Der Name der Passwortdatei ist leer";
    QTest::newRow("--mqtt-ca empty")
        << QStringList{"--mqtt-ca", ""} << "Der Name der CA-Datei ist leer";
    QTest::newRow("--mqtt-password-file for an address without user")
        << QStringList{"--mqtt", "mqtt://broker.lan", "--mqtt-password-file", "/pw"}
        << "Zur Passwortdatei fehlt der Benutzername";
    QTest::newRow("--mqtt-ca for an address without TLS")
        << QStringList{"--mqtt", "mqtt://broker.lan", "--mqtt-ca", "/ca.crt"}
        << "--mqtt-ca gilt nur für eine Verbindung mit TLS (mqtts://), nicht für "
           "»mqtt://broker.lan«.";
    // A text that is right up to a line end, shown with the line end as an escape.
    QTest::newRow("--mqtt-node with a line end")
        << QStringList{"--mqtt", "mqtt://broker.lan", "--mqtt-node", "keller\n"}
        << "Der Knotenname »keller\\x0a« ist ungültig";
    QTest::newRow("--mqtt-node with a NUL")
        << QStringList{"--mqtt-node", QStringLiteral("keller") + QChar(u'\0')}
        << "Der Knotenname »keller\\x00« ist ungültig";
    QTest::newRow("--mqtt with a host and a line end")
        << QStringList{"--mqtt", "mqtt://broker.lan\r"}
        << "»mqtt://broker.lan\\x0d« ist keine MQTT-Adresse";
    QTest::newRow("--mqtt with a user and a tab")
        << QStringList{"--mqtt", "mqtt://ha%09@broker.lan"}
        << "Der Benutzername »ha\\x09« enthält ein Steuerzeichen.";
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
    QVERIFY2(!result.text.contains(QStringLiteral("Sesam")), qPrintable(result.text));
    // One message and the hint, each on a line of its own, whatever was given.
    QCOMPARE(result.text.count(u'\n'), 2);
    QVERIFY2(result.text.size() < 1000, qPrintable(result.text));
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
              "--auto-control", "--list-ports", "ZEITPLAN.zct", "--mqtt <URL>",
              "mqtt://[BENUTZER@]RECHNER[:PORT]", "--mqtt-node <NAME>",
              "--mqtt-password-file <DATEI>", "--mqtt-ca <DATEI>", "--language <SPRACHE>",
              "Sprache der Texte für diesen Lauf: de (Deutsch) oder en (Englisch); wird nicht "
              "gemerkt.",
              "Listet die Parallelports und Relaiskarten dieses Rechners auf und beendet sich."})
            // Long descriptions are wrapped.
            QVERIFY2(help.text.simplified().contains(QString::fromUtf8(expected)), expected);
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

void TestCommandLine::remoteOptionsOverTheRemembered_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settings");
    QTest::newRow("nothing given: as remembered")
        << QStringList() << "off broker.lan:0 user=ha file=/pw ca=/ca node=keller";
    QTest::newRow("--mqtt switches on; the same user keeps the password file")
        << QStringList{"--mqtt", "mqtt://ha@10.0.0.2:1884"}
        << "on 10.0.0.2:1884 user=ha file=/pw ca=/ca node=keller";
    QTest::newRow("--mqtt without user: anonymous, no password file")
        << QStringList{"--mqtt", "mqtt://10.0.0.2"}
        << "on 10.0.0.2:0 user= file= ca=/ca node=keller";
    QTest::newRow("--mqtt with another user and that user's file")
        << QStringList{"--mqtt", "mqtts://gast@10.0.0.2", "--mqtt-password-file", "/gast"}
        << "on TLS 10.0.0.2:0 user=gast file=/gast ca=/ca node=keller";
    QTest::newRow("--mqtt with another user and no file")
        << QStringList{"--mqtt", "mqtt://gast@10.0.0.2"}
        << "on 10.0.0.2:0 user=gast file= ca=/ca node=keller";
    QTest::newRow("node, file and CA without --mqtt: still off")
        << QStringList{"--mqtt-node", "garage", "--mqtt-password-file", "/neu", "--mqtt-ca", "/ca2"}
        << "off broker.lan:0 user=ha file=/neu ca=/ca2 node=garage";
}

void TestCommandLine::remoteOptionsOverTheRemembered()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settings);
    RemoteSettings remembered;
    remembered.host = QStringLiteral("broker.lan");
    remembered.user = QStringLiteral("ha");
    remembered.passwordFile = QStringLiteral("/pw");
    remembered.caFile = QStringLiteral("/ca");
    remembered.node = QStringLiteral("keller");
    const CommandLine::Result result = parse(arguments);
    QCOMPARE(int(result.outcome), int(CommandLine::Outcome::Start));
    const RemoteSettings s = result.options.remoteSettings(remembered);
    QCOMPARE(QStringLiteral("%1%2 %3:%4 user=%5 file=%6 ca=%7 node=%8")
                 .arg(s.enabled ? "on" : "off", s.tls ? " TLS" : "", s.host)
                 .arg(s.port)
                 .arg(s.user, s.passwordFile, s.caFile, s.node),
             settings);
    QVERIFY(s.discovery);
}

void TestCommandLine::portIsUsedAsIfConfirmed()
{
    Fixture f(false);
    f.options.port = OutputAddress::fromDialogText(QStringLiteral("3BC"));
    f.start();
    f.advance(25);
    QCOMPARE(f.program->port().address().storedText(), QStringLiteral("$3BC"));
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
    QCOMPARE(store.load().value(QStringLiteral("Port/Address")).toString(), QStringLiteral("$278"));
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
        QCOMPARE(store.load().value(QStringLiteral("Output1/Start")).toString(), firstField);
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
