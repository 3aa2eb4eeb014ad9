#include "broker_client.h"
#include "notify_socket.h"
#include "process_signal.h"
#include "pty_board.h"
#include "test_broker.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// The built service as systemd would run it: on a simulated port (or a pseudo-terminal board),
// from a configuration file of the test's own, reporting to a notify socket the test binds.
// What the engine does is tested on the engine; here only what the service adds: its start,
// its configuration, its reload and end, its lock, its journal lines and systemd's messages.
// Every wait is for something the service does, with a limit; nothing is timed.
class TestVelumatd : public QObject {
    Q_OBJECT
private slots:
    void checkConfigSaysWhatWouldRunAndTouchesNothing();
    void rowsOfEveryLocaleRead_data();
    void rowsOfEveryLocaleRead();
    void badConfigurationEndsWithItsReason_data();
    void badConfigurationEndsWithItsReason();
    void startsClearedRunsAndTellsSystemd();
    void reloadTakesNewRowsWithoutSwitching_data();
    void reloadTakesNewRowsWithoutSwitching();
    void reloadKeepsTheSetupWhenTheFileDoesNotRead();
    void signalDuringTheStartIsTakenAfterIt_data();
    void signalDuringTheStartIsTakenAfterIt();
    void endsInOrderOnASignal_data();
    void endsInOrderOnASignal();
    void sharesThePortLockWithTheProgram_data();
    void sharesThePortLockWithTheProgram();
    void mqttCommandSwitchesAndIsPublished();
    void drivesAnLcusBoardOnAPseudoTerminal();
};

namespace {

constexpr qint64 portOffset = 0x378;
// The limit of every wait on the built programs: generous, as the sanitizer builds and a busy
// machine are slow.
constexpr int limitMs = 30000;

// Output 1 on for an hour by automatic control, switched on at the start.
const QByteArray outputOneForAnHour =
    "[Auto]\nCheckBox1=true\nEdit1=3600000\n[velumatd]\nAutoControl=true\n";

// One run of the built service or the built window program in a folder of the test's own.
class Run {
public:
    enum class Program { Service, Window };

    explicit Run(const QTemporaryDir& dir, Program program = Program::Service)
        : m_folder(dir.path())
        , m_program(program)
    {
    }
    ~Run()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QString configFile() const { return m_folder + QStringLiteral("/velumat.conf"); }
    // The regional settings the program starts under, whatever the test's own are.
    void setLocale(const QString& locale)
    {
        for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
            m_environment.insert(QString::fromLatin1(name), locale);
    }
    QString portFile() const { return m_folder + QStringLiteral("/port.bin"); }

    void start(const QStringList& arguments = {}, NotifySocket* notify = nullptr)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELUMAT_PORT_DEVICE"), portFile());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder + QStringLiteral("/config"));
        env.insert(m_environment);
        env.remove(QStringLiteral("NOTIFY_SOCKET"));
        env.remove(QStringLiteral("WATCHDOG_USEC"));
        // Never the machine's own system bus: the service finds none and says so.
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_folder + QStringLiteral("/no-bus"));
        if (notify)
            env.insert(QStringLiteral("NOTIFY_SOCKET"), notify->path());
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_folder);
        m_process.setChildProcessModifier([] {
            for (const int number : {SIGTERM, SIGINT, SIGHUP})
                std::signal(number, SIG_DFL);
        });
        const bool service = m_program == Program::Service;
        m_process.start(service ? QStringLiteral(VELUMATD_BINARY) : QStringLiteral(VELUMAT_BINARY),
                        service ? QStringList{QStringLiteral("--config"), configFile()} + arguments
                                : arguments);
        QVERIFY(m_process.waitForStarted());
    }

    // Runs to its end; false when it did not end within the limit.
    bool finish()
    {
        const bool ended =
            m_process.state() == QProcess::NotRunning || m_process.waitForFinished(limitMs);
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return ended;
    }
    bool signal(int number) { return signalProcess(m_process, number); }
    // Whether the program has its own handler for the signal yet (SigCgt of /proc/PID/status):
    // a program ends in order on SIGTERM only from then on; before, the signal ends it at once.
    bool catches(int number) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (number - 1)) & 1U;
        return false;
    }

    QProcess& process() { return m_process; }
    int portByte() const { return byteAt(portFile(), portOffset); }
    QString out() { return QString::fromUtf8(m_process.readAllStandardOutput()); }
    QString err()
    {
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return m_err;
    }

private:
    QString m_folder;
    QProcessEnvironment m_environment;
    Program m_program;
    QProcess m_process;
    QString m_err;
};

bool waitForLine(NotifySocket& notify, const QString& line, qsizetype from = 0)
{
    return QTest::qWaitFor([&] { return notify.linesFrom(from).contains(line); }, limitMs);
}

} // namespace

void TestVelumatd::checkConfigSaysWhatWouldRunAndTouchesNothing()
{
    QTemporaryDir dir;
    Run run(dir);
    QVERIFY(makePortFile(run.portFile(), char(0xAA)));
    QVERIFY(writeFile(run.configFile(),
                      "[Port1]\nPortAddress=$3BC\n[Auto]\nCheckBox2=true\nEdit6=250\nEdit4=750\n"
                      "[velumatd]\nTimeControl=true\nOnStop=clear\n"
                      // Remote control as the window program leaves it: off, the port empty.
                      "[Fernsteuerung]\nCheckBox1=false\nEdit2=\nCheckBox2=false\n"));
    run.start({QStringLiteral("--check-config")});
    QVERIFY(run.finish());
    QCOMPARE(run.process().exitCode(), 0);
    const QString said = run.out();
    for (const char* line : {"Port: 3BC", "Automatischesteuerung beim Start: aus",
                             "Anschluss 2: Laufzeit 250 ms, Ruhezeit 750 ms",
                             "Zeitsteuerung beim Start: an", "Beim Beenden: Anschlüsse löschen"})
        QVERIFY2(said.contains(QString::fromUtf8(line)), qPrintable(said));
    QCOMPARE(byteAt(run.portFile(), 0x3BC), 0xAA);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.lock")}, QDir::Files), QStringList());
}

void TestVelumatd::rowsOfEveryLocaleRead_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("config");
    // Output 1 on a date, output 2 every day (the time alone): as an earlier version wrote them
    // under a German desktop, and in the file's own form.
    const QByteArray old = "[Time1]\nCheckBox1=true\nEdit1=13:05:12\nEdit13=24.12.36\n"
                           "Edit25=13:06:00\nEdit23=24.12.36\nCheckBox2=true\nCheckBox10=true\n"
                           "Edit2=13:05:12\nEdit5=13:06:00\n[velumatd]\nTimeControl=true\n";
    const QByteArray now = "[Modes]\nTimeControl=true\n[Output1]\nTimeSwitch=true\nStart=13:05:12\n"
                           "StartDate=2036-12-24\nEnd=13:06:00\nEndDate=2036-12-24\n"
                           "[Output2]\nTimeSwitch=true\nEveryDay=true\nStart=13:05:12\n"
                           "End=13:06:00\n";
    QTest::newRow("earlier version, German") << QStringLiteral("de_DE.UTF-8") << old;
    QTest::newRow("earlier version, C") << QStringLiteral("C.UTF-8") << old;
    QTest::newRow("German") << QStringLiteral("de_DE.UTF-8") << now;
    QTest::newRow("C") << QStringLiteral("C.UTF-8") << now;
}

// A row's times and dates mean the same whatever the service's regional settings: the check
// names each row's next moments, and the start warns of none.
void TestVelumatd::rowsOfEveryLocaleRead()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, config);
    QTemporaryDir dir;
    Run run(dir);
    run.setLocale(locale);
    QVERIFY(makePortFile(run.portFile(), char(0xAA)));
    QVERIFY(writeFile(run.configFile(), config));
    run.start({QStringLiteral("--check-config")});
    QVERIFY(run.finish());
    QCOMPARE(run.process().exitCode(), 0);
    const QString said = run.out();
    QVERIFY2(said.contains(QStringLiteral(
                 "  Anschluss 1: Start 2036-12-24T13:05:12, Ende 2036-12-24T13:06:00\n")),
             qPrintable(said));
    QVERIFY2(said.contains(QRegularExpression(
                 QStringLiteral("  Anschluss 2: Start \\d{4}-\\d\\d-\\d\\dT13:05:12, Ende "
                                "\\d{4}-\\d\\d-\\d\\dT13:06:00\n"))),
             qPrintable(said));

    Run service(dir);
    service.setLocale(locale);
    service.start();
    QTRY_COMPARE_WITH_TIMEOUT(service.portByte(), 0, limitMs);
    QVERIFY(service.signal(SIGTERM));
    QVERIFY(service.finish());
    QCOMPARE(service.process().exitCode(), 0);
    QCOMPARE(service.err()
                 .split(u'\n')
                 .filter(QStringLiteral("<4>"))
                 .filter(QStringLiteral("Anschluss")),
             QStringList());
    // The start names what the rows do next.
    QVERIFY2(service.err().contains(
                 QRegularExpression(QStringLiteral("<6>velumatd: läuft mit .*; als Nächstes: "
                                                   "Anschluss 1 Start 2036-12-24T13:05:12.*, Ende "
                                                   "2036-12-24T13:06:00"))),
             qPrintable(service.err()));
}

void TestVelumatd::badConfigurationEndsWithItsReason_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no file") << QByteArray() << QStringLiteral("gibt es nicht");
    QTest::newRow("address no number")
        << QByteArray("[Port1]\nPortAddress=$37Z\n") << QStringLiteral("[Port1] PortAddress");
    QTest::newRow("board address wrong") << QByteArray("[Port1]\nPortAddress=gpio:gpiochip0:\n")
                                         << QStringLiteral("fehlen die Leitungen");
    QTest::newRow("port refused") << QByteArray("[Port1]\nPortAddress=$CF9\n")
                                  << QStringLiteral(
                                         "[Port1] PortAddress = »$CF9«: Adresse CF9 wird nicht");
    QTest::newRow("comma outside quotes") << QByteArray("[Port1]\nPortAddress=gpio:gpiochip0:5,6\n")
                                          << QStringLiteral("PortAddress=\"gpio:gpiochip0:5,6\"");
    QTest::newRow("interval no number") << QByteArray("[Aktualisierung]\nEdit1=schnell\n")
                                        << QStringLiteral("[Aktualisierung] Edit1");
    QTest::newRow("mode neither true nor false")
        << QByteArray("[velumatd]\nTimeControl=ja\n") << QStringLiteral("[velumatd] TimeControl");
    QTest::newRow("stop neither clear nor keep")
        << QByteArray("[velumatd]\nOnStop=aus\n") << QStringLiteral("[velumatd] OnStop");
    QTest::newRow("remote flag neither true nor false")
        << QByteArray("[Fernsteuerung]\nCheckBox1=true\nEdit1=broker\nCheckBox2=ja\n")
        << QStringLiteral("[Fernsteuerung] CheckBox2 = »ja«");
    QTest::newRow("remote control on as no flag")
        << QByteArray("[Fernsteuerung]\nCheckBox1=ja\nEdit1=broker\n")
        << QStringLiteral("[Fernsteuerung] CheckBox1 = »ja«");
    QTest::newRow("broker port out of range")
        << QByteArray("[Fernsteuerung]\nCheckBox1=true\nEdit1=broker\nEdit2=70000\n")
        << QStringLiteral("[Fernsteuerung] Edit2 = »70000«");
    QTest::newRow("broker port no number")
        << QByteArray("[Fernsteuerung]\nCheckBox1=true\nEdit1=broker\nEdit2=mqtt\n")
        << QStringLiteral("[Fernsteuerung] Edit2 = »mqtt«");
    QTest::newRow("cycle row selection neither true nor false")
        << QByteArray("[Auto]\nCheckBox1=ja\n") << QStringLiteral("[Auto] CheckBox1 = »ja«");
    QTest::newRow("time row every day neither true nor false")
        << QByteArray("[Time1]\nCheckBox1=true\nCheckBox9=1\n")
        << QStringLiteral("[Time1] CheckBox9 = »1«");
    QTest::newRow("remote control without a broker")
        << QByteArray("[Fernsteuerung]\nCheckBox1=true\n") << QStringLiteral("kein Broker");
    QTest::newRow("misspelt key")
        << QByteArray("[Output3]\nCycle=true\nRunTme=200\n")
        << QStringLiteral("Zeile 3: [Output3] RunTme ist kein bekannter Schlüssel; gemeint ist "
                          "wohl RunTime.");
    QTest::newRow("interval of 0") << QByteArray("[Port]\nRefreshInterval=0\n")
                                   << QStringLiteral("[Port] RefreshInterval = »0«");
    QTest::newRow("time that is none") << QByteArray("[Output2]\nTimeSwitch=true\nStart=25:61:00\n")
                                       << QStringLiteral("[Output2] Start = »25:61:00«");
}

// Nothing is written and nothing locked; the reason is one error line for the journal.
void TestVelumatd::badConfigurationEndsWithItsReason()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, reason);
    for (const QStringList& arguments : {QStringList(), QStringList{"--check-config"}}) {
        QTemporaryDir dir;
        Run run(dir);
        QVERIFY(makePortFile(run.portFile(), char(0xAA)));
        if (!config.isNull())
            QVERIFY(writeFile(run.configFile(), config));
        run.start(arguments);
        QVERIFY(run.finish());
        QCOMPARE(run.process().exitCode(), 2);
        const QString err = run.err();
        QVERIFY2(err.startsWith(QStringLiteral("<3>velumatd: ")) && err.contains(reason) &&
                     err.count(u'\n') == 1,
                 qPrintable(err));
        QCOMPARE(run.portByte(), 0xAA);
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.lock")}, QDir::Files),
                 QStringList());
    }
}

// The start-up clear, then output 1's cycle; systemd hears that the service is ready and how
// the outputs stand.
void TestVelumatd::startsClearedRunsAndTellsSystemd()
{
    QTemporaryDir dir;
    NotifySocket notify;
    QVERIFY(notify.isBound());
    Run run(dir);
    QVERIFY(makePortFile(run.portFile(), char(0xAA)));
    QVERIFY(writeFile(run.configFile(), "[Auto]\nCheckBox1=true\nEdit1=150\nEdit2=150\n"
                                        "[velumatd]\nAutoControl=true\n"));
    run.start({}, &notify);
    QVERIFY(waitForLine(notify, QStringLiteral("READY=1")));
    QVERIFY2(notify.lines().contains(QStringLiteral("STATUS=Port 378, an: 1")),
             qPrintable(notify.lines().join(u'|')));
    // The cycle goes on: off, and on again.
    QVERIFY(waitForLine(notify, QStringLiteral("STATUS=Port 378, alle Ausgänge aus")));
    const qsizetype off =
        notify.lines().lastIndexOf(QStringLiteral("STATUS=Port 378, alle Ausgänge aus"));
    QVERIFY(waitForLine(notify, QStringLiteral("STATUS=Port 378, an: 1"), off));
    QVERIFY(run.portByte() == 0 || run.portByte() == 1);

    QVERIFY(run.signal(SIGTERM));
    QVERIFY(run.finish());
    QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process().exitCode(), 0);
    QVERIFY(notify.lines().contains(QStringLiteral("STOPPING=1")));
    QVERIFY2(!run.err().contains(QStringLiteral("<3>")), qPrintable(run.err()));
    // Without a system bus it runs all the same, and says so once.
    const QStringList warnings = run.err().split(u'\n').filter(QStringLiteral("<4>"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.constFirst().startsWith(QStringLiteral("<4>velumatd: Kein Systembus (")),
             qPrintable(warnings.constFirst()));
}

void TestVelumatd::reloadTakesNewRowsWithoutSwitching_data()
{
    QTest::addColumn<QByteArray>("intervalBefore");
    QTest::addColumn<QByteArray>("intervalAfter");
    QTest::newRow("same interval") << QByteArray() << QByteArray();
    QTest::newRow("interval 25, then 10")
        << QByteArray("[Port]\nRefreshInterval=25\n") << QByteArray("[Port]\nRefreshInterval=10\n");
}

// A new row and selection take effect at the reload, and nothing switches at that moment:
// output 1 stays on, output 2 starts its cycle from the reload on, and the port follows.
void TestVelumatd::reloadTakesNewRowsWithoutSwitching()
{
    QFETCH(QByteArray, intervalBefore);
    QFETCH(QByteArray, intervalAfter);
    QTemporaryDir dir;
    NotifySocket notify;
    QVERIFY(notify.isBound());
    Run run(dir);
    QVERIFY(makePortFile(run.portFile(), char(0xAA)));
    QVERIFY(writeFile(run.configFile(), intervalBefore + outputOneForAnHour));
    run.start({}, &notify);
    QVERIFY(waitForLine(notify, QStringLiteral("READY=1")));
    QTRY_COMPARE_WITH_TIMEOUT(run.portByte(), 1, limitMs);

    QVERIFY(writeFile(run.configFile(),
                      intervalAfter + "[Auto]\nCheckBox1=true\nEdit1=3600000\nCheckBox2=true\n"
                                      "Edit6=300\nEdit4=3600000\n[velumatd]\nAutoControl=true\n"));
    const qsizetype before = notify.lines().size();
    QVERIFY(run.signal(SIGHUP));
    QVERIFY(waitForLine(notify, QStringLiteral("READY=1"), before));
    const QStringList atReload = notify.linesFrom(before);
    QCOMPARE(atReload.first(), QStringLiteral("RELOADING=1"));
    QCOMPARE(atReload.filter(QStringLiteral("STATUS=")), QStringList());
    QCOMPARE(run.portByte(), 1);

    QVERIFY(waitForLine(notify, QStringLiteral("STATUS=Port 378, an: 1, 2"), before));
    QTRY_COMPARE_WITH_TIMEOUT(run.portByte(), 3, limitMs);
    QCOMPARE(run.process().state(), QProcess::Running);
    QVERIFY(run.signal(SIGTERM));
    QVERIFY(run.finish());
    QCOMPARE(run.process().exitCode(), 0);
}

void TestVelumatd::reloadKeepsTheSetupWhenTheFileDoesNotRead()
{
    QTemporaryDir dir;
    NotifySocket notify;
    QVERIFY(notify.isBound());
    Run run(dir);
    QVERIFY(makePortFile(run.portFile(), char(0xAA)));
    QVERIFY(writeFile(run.configFile(), outputOneForAnHour + "OnStop=clear\n"));
    run.start({}, &notify);
    QVERIFY(waitForLine(notify, QStringLiteral("READY=1")));
    QTRY_COMPARE_WITH_TIMEOUT(run.portByte(), 1, limitMs);

    QVERIFY(writeFile(run.configFile(), "[velumatd]\nOnStop=vielleicht\n"));
    const qsizetype before = notify.lines().size();
    QVERIFY(run.signal(SIGHUP));
    QVERIFY(waitForLine(notify, QStringLiteral("READY=1"), before));
    QTRY_VERIFY_WITH_TIMEOUT(run.err().contains(QStringLiteral("<3>velumatd: Die Konfiguration "
                                                               "bleibt, wie sie war")),
                             limitMs);
    QCOMPARE(run.err().count(QStringLiteral("<3>")), 1);
    QCOMPARE(run.portByte(), 1);

    // The stop setting of the running setup still holds: the outputs are cleared.
    QVERIFY(run.signal(SIGTERM));
    QVERIFY(run.finish());
    QCOMPARE(run.process().exitCode(), 0);
    QCOMPARE(run.portByte(), 0);
}

void TestVelumatd::signalDuringTheStartIsTakenAfterIt_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A signal that comes while the service is still starting (here: the start-up clear done, its
// first message to systemd waiting) neither ends it at once nor is lost: an end is the orderly
// end, a reload reads the file, both once the start is done.
void TestVelumatd::signalDuringTheStartIsTakenAfterIt()
{
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    NotifySocket notify;
    QVERIFY(notify.isBound());
    Run run(dir);
    QVERIFY(makePortFile(run.portFile(), char(0xAA)));
    QVERIFY(writeFile(run.configFile(), outputOneForAnHour + "OnStop=clear\n"));
    QVERIFY(notify.holdUp());
    run.start({}, &notify);
    QTRY_COMPARE_WITH_TIMEOUT(run.portByte(), 0, limitMs);
    QVERIFY(run.signal(signalNumber));
    notify.release();

    if (signalNumber == SIGHUP) {
        QVERIFY(waitForLine(notify, QStringLiteral("RELOADING=1")));
        const qsizetype reloading = notify.lines().indexOf(QStringLiteral("RELOADING=1"));
        QVERIFY(waitForLine(notify, QStringLiteral("READY=1"), reloading));
        QTRY_COMPARE_WITH_TIMEOUT(run.portByte(), 1, limitMs);
        QCOMPARE(run.process().state(), QProcess::Running);
        QVERIFY(run.signal(SIGTERM));
    }
    QVERIFY(run.finish());
    QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process().exitCode(), 0);
    QVERIFY(notify.lines().contains(QStringLiteral("STOPPING=1")));
    QCOMPARE(run.portByte(), 0);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.lock")}, QDir::Files), QStringList());
}

void TestVelumatd::endsInOrderOnASignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QByteArray>("onStop");
    QTest::addColumn<int>("byteAfter");
    QTest::newRow("SIGTERM, kept") << int(SIGTERM) << QByteArray() << 1;
    QTest::newRow("SIGTERM, cleared") << int(SIGTERM) << QByteArray("OnStop=clear\n") << 0;
    QTest::newRow("SIGINT, kept") << int(SIGINT) << QByteArray("OnStop=keep\n") << 1;
}

void TestVelumatd::endsInOrderOnASignal()
{
    QFETCH(int, signalNumber);
    QFETCH(QByteArray, onStop);
    QFETCH(int, byteAfter);
    QTemporaryDir dir;
    NotifySocket notify;
    QVERIFY(notify.isBound());
    Run run(dir);
    QVERIFY(makePortFile(run.portFile(), char(0xAA)));
    QVERIFY(writeFile(run.configFile(), outputOneForAnHour + onStop));
    run.start({}, &notify);
    QVERIFY(waitForLine(notify, QStringLiteral("READY=1")));
    QTRY_COMPARE_WITH_TIMEOUT(run.portByte(), 1, limitMs);
    QVERIFY(!QDir(dir.path()).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());

    QVERIFY(run.signal(signalNumber));
    QVERIFY(run.finish());
    QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process().exitCode(), 0);
    QCOMPARE(run.portByte(), byteAfter);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.lock")}, QDir::Files), QStringList());
}

void TestVelumatd::sharesThePortLockWithTheProgram_data()
{
    QTest::addColumn<bool>("windowFirst");
    QTest::addColumn<bool>("windowSecond");
    QTest::addColumn<QString>("holder");
    QTest::newRow("service, then service") << false << false << QStringLiteral("velumatd");
    QTest::newRow("service, then window") << false << true << QStringLiteral("velumatd");
    QTest::newRow("window, then service") << true << false << QStringLiteral("velumat)");
}

// The second program writes nothing, ends with status 3 and names the first.
void TestVelumatd::sharesThePortLockWithTheProgram()
{
    QFETCH(bool, windowFirst);
    QFETCH(bool, windowSecond);
    QFETCH(QString, holder);
    QTemporaryDir dir;
    Run first(dir, windowFirst ? Run::Program::Window : Run::Program::Service);
    QVERIFY(makePortFile(first.portFile(), char(0xAA)));
    QVERIFY(writeFile(first.configFile(), "[velumatd]\nOnStop=keep\n"));
    first.start();
    QTRY_COMPARE_WITH_TIMEOUT(first.portByte(), 0, limitMs);
    // Stopped before it set up its end, the window program would not end in order later.
    QTRY_VERIFY_WITH_TIMEOUT(first.catches(SIGTERM), limitMs);
    // Held still, the first writes nothing: a byte it does not hold shows any other write.
    QVERIFY(signalProcess(first.process(), SIGSTOP));
    QVERIFY(putByte(first.portFile(), portOffset, 0x55));

    Run second(dir, windowSecond ? Run::Program::Window : Run::Program::Service);
    second.start();
    const bool told = QTest::qWaitFor([&] { return second.err().contains(holder); }, limitMs);
    // The window program waits in its box for the user; a signal closes it.
    if (windowSecond)
        second.signal(SIGTERM);
    const bool ended = second.finish();
    const int byte = second.portByte();
    signalProcess(first.process(), SIGCONT);
    QVERIFY2(told, qPrintable(second.err()));
    QVERIFY(ended);
    QCOMPARE(second.process().exitCode(), 3);
    QCOMPARE(byte, 0x55);
    QVERIFY(first.signal(SIGTERM));
    QVERIFY(first.finish());
    QCOMPARE(first.process().exitCode(), 0);
}

void TestVelumatd::mqttCommandSwitchesAndIsPublished()
{
    if (!TestBroker::available())
        QSKIP("mosquitto is not installed");
    TestBroker broker;
    QVERIFY(broker.start());
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/test/#")));
    QTemporaryDir dir;
    Run run(dir);
    QVERIFY(makePortFile(run.portFile(), char(0xAA)));
    QVERIFY(writeFile(run.configFile(),
                      QStringLiteral("[Fernsteuerung]\nCheckBox1=true\nEdit1=127.0.0.1\nEdit2=%1\n"
                                     "Edit6=test\n")
                          .arg(broker.port())
                          .toUtf8()));
    run.start();
    QTRY_VERIFY_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/status")).contains("online"),
                             limitMs);
    QVERIFY(client.publish(QStringLiteral("velumat/test/output/3/set"), "ON"));
    QTRY_COMPARE_WITH_TIMEOUT(run.portByte(), 4, limitMs);
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/output/3")).last(),
                              QStringLiteral("ON"), limitMs);

    client.clear();
    QVERIFY(run.signal(SIGTERM));
    QVERIFY(run.finish());
    QCOMPARE(run.process().exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/test/status")),
                              QStringList{"offline"}, limitMs);
    QVERIFY2(run.err().contains(QStringLiteral("<6>velumatd: MQTT: verbunden mit 127.0.0.1")),
             qPrintable(run.err()));
}

// A board the configuration names: cleared at the start, output 1 switched on by its cycle.
void TestVelumatd::drivesAnLcusBoardOnAPseudoTerminal()
{
    QTemporaryDir dir;
    PtyBoard board;
    Run run(dir);
    QVERIFY(writeFile(run.configFile(), "[Port1]\nPortAddress=lcus:" + board.path().toUtf8() +
                                            "\n" + outputOneForAnHour));
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(board.relays(), quint8(0x01), limitMs);
    QVERIFY(run.signal(SIGTERM));
    QVERIFY(run.finish());
    QCOMPARE(run.process().exitCode(), 0);
    QCOMPARE(board.relays(), quint8(0x01));
}

QTEST_GUILESS_MAIN(TestVelumatd)
#include "tst_velumatd.moc"
