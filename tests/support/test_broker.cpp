/*
 * Runs a real mosquitto as a child process on the loopback address, with its passwords,
 * certificates and configuration in one folder. addUser() and useTls() create files there and set
 * flags that writeConfig() turns into configuration lines, so they count from the next start on.
 * start() chooses a port and leaves each attempt to startOnce(), which watches the broker's
 * collected output to learn that it is ready. stop() leaves the port set, so a broker started
 * again comes back where its clients knew it.
 */
#include "test_broker.h"
#include "test_files.h"

#include <QDebug>
#include <QFile>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Time limits of the waits; generous, since the sanitizer builds and a busy machine are slow.
constexpr int toolLimitMs = 60000;
constexpr int startLimitMs = 20000;
constexpr int stopLimitMs = 10000;
constexpr int portAttempts = 5;

// Runs a command line tool to its end.
bool runTool(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess tool;
    // File names without a folder in the arguments, such as "server.key", are read and written in
    // this folder.
    tool.setWorkingDirectory(folder);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    // waitForFinished() is also false when the tool could not be started, so a tool that is not
    // installed ends here like one that fails or takes too long.
    if (!tool.waitForFinished(toolLimitMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(u' ')
                             << "failed:" << QString::fromLocal8Bit(tool.readAll());
        return false;
    }
    return true;
}

// A port on 127.0.0.1 that nothing listens on right now. The broker may still lose it to
// another process before it binds; start() then tries another.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    // The zeroed address leaves the port at 0, which makes the system pick a free one at bind();
    // getsockname() then tells which. Any failure gives 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The broker drops its privileges to this user when started as root; naming the user who runs
// the test keeps it able to read the test's folder.
QString currentUser()
{
    // Goes by the effective user, the one whose rights count for file access. A user without a
    // passwd entry gives an empty name.
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace

QString TestBroker::program()
{
    return QStringLiteral("/usr/sbin/mosquitto");
}

bool TestBroker::available()
{
    return QFile::exists(program());
}

TestBroker::TestBroker()
{
    // The broker logs to standard error; merging the channels brings those lines into readAll()
    // and so into m_log, which startOnce() searches.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyRead,
                     [this] { m_log += QString::fromLocal8Bit(m_process.readAll()); });
}

TestBroker::~TestBroker()
{
    // Ends the broker while the members still exist, as the output handler writes to m_log.
    stop();
}

bool TestBroker::addUser(const QString& user, const QString& password)
{
    const QString file = m_dir.filePath(QStringLiteral("passwords"));
    QStringList arguments{QStringLiteral("-b")};
    // The option -c creates the file anew and would drop the users already in it, so only the
    // first call passes it.
    if (!QFile::exists(file))
        arguments << QStringLiteral("-c");
    arguments << file << user << password;
    m_users = runTool(QStringLiteral("mosquitto_passwd"), arguments, m_dir.path());
    return m_users;
}

bool TestBroker::makeCa(const QString& name, const QString& subject)
{
    // Writes a self-signed certificate and its key as name.crt and name.key, e.g. ca.crt and
    // ca.key. -nodes leaves the key without a passphrase, so openssl has nothing to ask for and
    // cannot hang waiting for input.
    return runTool(QStringLiteral("openssl"),
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), name + QStringLiteral(".key"),
                    QStringLiteral("-out"), name + QStringLiteral(".crt"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-subj"), subject,
                    QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                    QStringLiteral("-addext"), QStringLiteral("keyUsage=keyCertSign,cRLSign")},
                   m_dir.path());
}

bool TestBroker::useTls(const QStringList& serverNames)
{
    const QString folder = m_dir.path();
    if (!writeFile(m_dir.filePath(QStringLiteral("server.ext")),
                   QStringLiteral("subjectAltName=%1\n").arg(serverNames.join(u',')).toUtf8()))
        return false;
    // Each step needs the files of the one before: the CA first, then the server's key and
    // request, then the certificate the CA signs from that request. The && chain stops at the
    // first failure, and m_tls is set only when all three succeed.
    m_tls =
        makeCa(QStringLiteral("ca"), QStringLiteral("/CN=Velumat Test CA")) &&
        runTool(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                 QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                 QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=Velumat Test Broker")},
                folder) &&
        runTool(QStringLiteral("openssl"),
                {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                 QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                 QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                 QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                 QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                folder);
    return m_tls;
}

QString TestBroker::caFile() const
{
    return m_dir.filePath(QStringLiteral("ca.crt"));
}

QString TestBroker::otherCaFile()
{
    // Counting up gives each call its own files, so CAs handed out earlier stay as they are. None
    // of them signs the server's certificate, so a client that trusts only such a CA must reject
    // the broker.
    const QString name = QStringLiteral("other-ca-%1").arg(++m_otherCas);
    if (!makeCa(name, QStringLiteral("/CN=Velumat Other CA")))
        return {};
    return m_dir.filePath(name + QStringLiteral(".crt"));
}

bool TestBroker::writeConfig() const
{
    // Without persistence, retained messages and sessions do not outlive a restart. The log must
    // go to standard error, since startOnce() waits for a line of it.
    QStringList lines{
        QStringLiteral("user %1").arg(currentUser()),
        QStringLiteral("persistence false"),
        QStringLiteral("log_dest stderr"),
        QStringLiteral("log_type error"),
        QStringLiteral("log_type warning"),
        QStringLiteral("log_type notice"),
        QStringLiteral("log_type information"),
        QStringLiteral("listener %1 127.0.0.1").arg(m_port),
    };
    if (m_users)
        lines
            << QStringLiteral("allow_anonymous false")
            << QStringLiteral("password_file %1").arg(m_dir.filePath(QStringLiteral("passwords")));
    else
        lines << QStringLiteral("allow_anonymous true");
    // These options belong to the listener named before them, so they must follow its line.
    if (m_tls)
        lines << QStringLiteral("cafile %1").arg(caFile())
              << QStringLiteral("certfile %1").arg(m_dir.filePath(QStringLiteral("server.crt")))
              << QStringLiteral("keyfile %1").arg(m_dir.filePath(QStringLiteral("server.key")));
    lines << m_extraConfig;
    return writeFile(m_dir.filePath(QStringLiteral("mosquitto.conf")),
                     (lines.join(u'\n') + u'\n').toUtf8());
}

bool TestBroker::startOnce()
{
    if (!writeConfig())
        return false;
    // Clears the output of the last run; its " running" line would otherwise make this start look
    // ready at once.
    m_log.clear();
    m_process.start(program(),
                    {QStringLiteral("-c"), m_dir.filePath(QStringLiteral("mosquitto.conf"))});
    if (!m_process.waitForStarted(startLimitMs))
        return false;
    // The broker logs this line once its listener is open.
    return QTest::qWaitFor(
               [this] {
                   // Also ends the wait when the broker exits early, for example because its port
                   // is taken, so a failed start does not use up the whole time limit. The state
                   // check after the wait tells the two cases apart.
                   return m_log.contains(QStringLiteral(" running")) ||
                          m_process.state() == QProcess::NotRunning;
               },
               startLimitMs) &&
           m_process.state() == QProcess::Running;
}

bool TestBroker::start()
{
    if (isRunning())
        return true;
    // A port already set is kept and tried once, since moving to another would leave clients
    // behind that were given this one. Otherwise up to five ports are tried.
    const bool fixedPort = m_port != 0;
    for (int attempt = 0; attempt < portAttempts; ++attempt) {
        if (!fixedPort)
            m_port = freePort();
        if (startOnce())
            return true;
        // An attempt can fail with the process still alive but not ready; it must be gone before
        // m_process can start again.
        stop();
        if (fixedPort)
            break;
    }
    qWarning().noquote() << "mosquitto did not start:" << m_log;
    return false;
}

bool TestBroker::stop()
{
    if (!isRunning())
        return true;
    // Asks for an orderly end first and kills the broker only after ten seconds, so the call can
    // take up to twenty. False means that it had not ended even then.
    m_process.terminate();
    if (m_process.waitForFinished(stopLimitMs))
        return true;
    m_process.kill();
    return m_process.waitForFinished(stopLimitMs);
}
