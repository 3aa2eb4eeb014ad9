#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A mosquitto broker of the test's own: the Debian binary, started on 127.0.0.1 on a free port
// with its own configuration in a temporary folder, never a system service. Anonymous unless
// users are added; TLS once useTls() has made a CA and a server certificate with openssl.
// start() returns once the broker listens; every wait has a time limit. The broker is stopped
// when the object goes.
class TestBroker {
public:
    TestBroker();
    ~TestBroker();

    // The Debian broker's program, and whether this machine has it (package mosquitto): where
    // it has not, a run that can do without a broker says so and goes on.
    static QString program();
    static bool available();

    TestBroker(const TestBroker&) = delete;
    TestBroker& operator=(const TestBroker&) = delete;

    // Adds a user to the broker's password file (mosquitto_passwd -b); from then on only users
    // are let in. Before start().
    bool addUser(const QString& user, const QString& password);
    // Makes a CA and a server certificate signed by it for the given subject alternative names
    // ("IP:127.0.0.1", "DNS:localhost"); the broker then speaks TLS only. Before start().
    bool useTls(const QStringList& serverNames = {QStringLiteral("IP:127.0.0.1"),
                                                  QStringLiteral("DNS:localhost")});
    // A line of its own for the broker's configuration ("message_size_limit 1024"). Before
    // start().
    void addConfig(const QString& line) { m_extraConfig << line; }
    // The CA file a client needs to trust the broker.
    QString caFile() const;
    // A further CA that signed nothing this broker has: the wrong one for a client.
    QString otherCaFile();

    // Starts the broker, on a free port the first time and on the same port again after
    // stop(), and waits until it accepts connections.
    bool start();
    // An orderly stop (SIGTERM); the broker forgets its retained messages, as it keeps none on
    // disk.
    bool stop();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    int port() const { return m_port; }
    QString folder() const { return m_dir.path(); }
    // Everything the broker wrote to its log so far.
    QString log() const { return m_log; }

private:
    bool writeConfig() const;
    bool makeCa(const QString& name, const QString& subject);
    bool startOnce();

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_log;
    int m_port = 0;
    bool m_users = false;
    bool m_tls = false;
    int m_otherCas = 0;
    QStringList m_extraConfig;
};
