#include "fixture.h"
#include "main_window.h"
#include "port_refused.h"
#include "system_port_device.h"
#include "test_files.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

// Faults from outside: a port that refuses for a while, a device that fails and comes back.
class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void refusingPortShowsOneBoxAndWritesResumeByThemselves();
    void failingDeviceIsClosedAndReopenedAfterAPause();
    void outageShowsOneBoxAndTellsEachCauseOnce();
};

namespace {

// What this process writes to standard error while the object lives, caught in a file.
class CaughtStandardError {
public:
    CaughtStandardError()
    {
        if (!m_file.open())
            return;
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CaughtStandardError()
    {
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    CaughtStandardError(const CaughtStandardError&) = delete;
    CaughtStandardError& operator=(const CaughtStandardError&) = delete;

    // The lines the program wrote, without Qt's own warnings.
    QStringList programLines()
    {
        std::fflush(stderr);
        return QString::fromLocal8Bit(readFile(m_file.fileName()))
            .split(u'\n', Qt::SkipEmptyParts)
            .filter(QRegularExpression(QStringLiteral("^velumat: ")));
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

void TestFaults::refusingPortShowsOneBoxAndWritesResumeByThemselves()
{
    Fixture f;
    f.core().switchboard.toggle(4);
    f.advance(95);
    // The port refuses from t=99 to t=3095; the user reads the box for five seconds.
    f.engine.advanceTo(99);
    f.port.refusing = true;
    f.prompts.whileErrorOpen = [&] {
        f.engine.advanceTo(3095);
        f.port.refusing = false;
        f.engine.advance(2000);
    };
    f.port.clearWrites();
    f.advance(10'000);

    QCOMPARE(f.log.filtered(QStringLiteral("error")),
             QStringList({"t=100 error Velumat: Privilegierte Anweisung."}));
    QCOMPARE(f.prompts.maxOpenErrors, 1);
    // Writes resumed at the first tick after the refusal ended, while the box was still open.
    QVERIFY(!f.port.writes().isEmpty());
    QCOMPARE(f.port.writes().first().time, 3100);
    QCOMPARE(f.port.writes().last().time, 10'090);
    QCOMPARE(f.port.writes().size(), (10'090 - 3100) / 10 + 1);
    QCOMPARE(f.port.byteAt(888), 8);
}

void TestFaults::failingDeviceIsClosedAndReopenedAfterAPause()
{
    QTemporaryDir proc;
    QTemporaryDir dev;
    const QString portPath = dev.filePath(QStringLiteral("port"));
    // A device that opens but fails every write, as a port that went away does.
    QVERIFY(QFile::link(QStringLiteral("/dev/full"), portPath));
    qint64 now = 0;
    SystemPortDevice device(proc.path(), dev.path(), [&] { return now; });
    QVERIFY_THROWS_EXCEPTION(PortRefused, device.write(0x378, 1));

    // The device comes back; within the pause nothing is reopened, after it the write works.
    QVERIFY(QFile::remove(portPath));
    QVERIFY(makePortFile(portPath, '\0'));
    now = 999;
    QVERIFY_THROWS_EXCEPTION(PortRefused, device.write(0x378, 2));
    now = 1000;
    device.write(0x378, 3);
    QCOMPARE(byteAt(portPath, 0x378), 3);
}

// An adapter pulled out for a while, twice: one box at the start of each outage, however often
// the refresh fails meanwhile, and one for a command the user gives in it; standard error
// names each cause once per outage.
void TestFaults::outageShowsOneBoxAndTellsEachCauseOnce()
{
    CaughtStandardError standardError;
    Fixture f;
    f.core().switchboard.toggle(1);
    f.advance(100);
    const PortProblem gone{QStringLiteral("/dev/parport0"), PortProblem::Step::Write, EIO};
    const PortProblem busy{QStringLiteral("/dev/parport0"), PortProblem::Step::Claim, EBUSY};
    f.port.refusal = gone;
    f.port.refusing = true;
    // The user closes the box at once; the refresh goes on failing for seconds.
    f.advance(3000);
    // "Alle aus" in the outage fails at its first step, and says so.
    f.form1().Button1->click();
    Fixture::settle();
    QVERIFY(f.form1().CheckBox1->isChecked());
    // The driver is reloaded and another holds the port for a while.
    f.port.refusal = busy;
    f.advance(1000);
    f.port.refusal = gone;
    f.advance(1000);
    f.port.refusing = false;
    f.advance(1000);
    QCOMPARE(f.port.byteAt(888), 1);
    f.port.refusing = true;
    f.advance(1000);
    f.port.refusing = false;
    f.advance(1000);

    QCOMPARE(f.log.filtered(QStringLiteral("error")),
             QStringList({"t=110 error Velumat: Privilegierte Anweisung.",
                          "t=3100 error Velumat: Privilegierte Anweisung.",
                          "t=6110 error Velumat: Privilegierte Anweisung."}));
    const QString goneLine =
        QStringLiteral(
            "velumat: Port 378: Der letzte Schreibversuch scheiterte: Das Gerät /dev/parport0 ist "
            "nicht mehr da (Adapter abgezogen oder Treiber neu geladen); Abhilfe: den Adapter "
            "wieder "
            "anstecken bzw. „sudo modprobe parport_pc ppdev“. Velumat versucht es jede Sekunde "
            "wieder. [/dev/parport0: %1]")
            .arg(gone.systemText());
    QCOMPARE(standardError.programLines(),
             QStringList({goneLine,
                          QStringLiteral("velumat: Port 378: Der letzte Schreibversuch "
                                         "scheiterte: Der Port /dev/parport0 ist von einem "
                                         "anderen Treiber belegt (etwa lp für Drucker); Abhilfe: "
                                         "„sudo modprobe -r lp“ oder das Programm beenden, das "
                                         "den Port belegt. [/dev/parport0: %1]")
                              .arg(busy.systemText()),
                          goneLine}));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
