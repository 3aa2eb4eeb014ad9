#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A dbus-daemon of the test's own, never the machine's bus: the Debian program (package
// dbus-daemon), listening on a unix socket in a temporary folder, with a configuration file
// the test writes. Its address is what DBUS_SYSTEM_BUS_ADDRESS must name for a program to take
// it for the system bus. start() returns once the daemon listens (it prints its address only
// then); every wait has a time limit. The daemon is stopped when the object goes.
class TestBus {
public:
    // policy: the <policy> (and <include>) elements of the configuration.
    explicit TestBus(QByteArray policy = allowEverything());
    ~TestBus();

    TestBus(const TestBus&) = delete;
    TestBus& operator=(const TestBus&) = delete;

    // Everyone may own every name and send everything.
    static QByteArray allowEverything();
    // The same, but nobody, root included, may call a method of velumatd's interface.
    static QByteArray allowEverythingButSwitching();
    // The Debian program, and whether this machine has it.
    static QString program();

    bool start();
    void stop();

    // "unix:path=...,guid=..." once started.
    QString address() const { return m_address; }
    QString folder() const { return m_dir.path(); }
    // What the daemon said on standard error, for a failed start.
    QString log();

private:
    QTemporaryDir m_dir;
    QByteArray m_policy;
    QProcess m_process;
    QString m_address;
};
