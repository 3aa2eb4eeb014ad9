/*
 * Runs a private D-Bus daemon as a child process for a test. start() writes the configuration,
 * launches the daemon and waits for the address line on its standard output; address() has a value
 * only after that. Standard error is kept apart for log(). stop() does nothing when no daemon
 * runs, so the destructor can call it in any state.
 */
#include "test_bus.h"

#include "test_files.h"

#include <QDeadlineTimer>
#include <QFile>

namespace {

// Generous, since the sanitizer builds and a busy machine are slow.
constexpr int startLimitMs = 20000;
// Applies to each of the two waits in stop(), so a daemon that ignores SIGTERM can take twice this
// long.
constexpr int stopLimitMs = 10000;

} // namespace

TestBus::TestBus(QByteArray policy)
    : m_policy(std::move(policy))
{
}

TestBus::~TestBus()
{
    stop();
}

QByteArray TestBus::allowEverything()
{
    return "<policy context=\"default\">\n"
           "  <allow own=\"*\"/>\n"
           "  <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "  <allow eavesdrop=\"true\"/>\n"
           "</policy>\n";
}

QByteArray TestBus::allowEverythingButSwitching()
{
    // The bus applies mandatory policies after the default ones and the last matching rule wins,
    // so this deny beats the allow above.
    return allowEverything() + "<policy context=\"mandatory\">\n"
                               "  <deny send_destination=\"org.velumat.Velumat1\"\n"
                               "        send_interface=\"org.velumat.Velumat1\"/>\n"
                               "</policy>\n";
}

QString TestBus::program()
{
    return QStringLiteral("/usr/bin/dbus-daemon");
}

bool TestBus::start()
{
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    const QByteArray text = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus "
                            "Configuration 1.0//EN\"\n"
                            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                            "<busconfig>\n"
                            "  <listen>unix:path=" +
                            QFile::encodeName(m_dir.filePath(QStringLiteral("socket"))) +
                            "</listen>\n"
                            "  <auth>EXTERNAL</auth>\n" +
                            m_policy + "</busconfig>\n";
    if (!m_dir.isValid() || !writeFile(config, text))
        return false;
    // Without --nofork the daemon could detach, and m_process could neither watch nor stop it.
    m_process.start(program(), {QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                                QStringLiteral("--print-address=1"),
                                QStringLiteral("--config-file=") + config});
    if (!m_process.waitForStarted(startLimitMs))
        return false;
    // The address comes once the socket listens.
    const QDeadlineTimer deadline(startLimitMs);
    // A daemon that rejects its configuration exits, which ends the wait at once instead of after
    // the full limit.
    while (!m_process.canReadLine()) {
        if (m_process.state() != QProcess::Running ||
            !m_process.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    m_address = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    return !m_address.isEmpty();
}

void TestBus::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(stopLimitMs)) {
        m_process.kill();
        m_process.waitForFinished(stopLimitMs);
    }
}

QString TestBus::log()
{
    // Reading empties the buffer: a second call returns just what came since the first.
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}
