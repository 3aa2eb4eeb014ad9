/*
 * Runs the MQTT link against a broker process and checks what both sides see: the link's signals
 * through spies, its messages through a second client, and the way a connection ended through the
 * broker's log. A test sets up users or TLS before it starts the broker, takes the port from it,
 * and creates its spies before the step that may raise the signal. For the test of the will the
 * program starts itself again as a child that can be killed, which is why it has its own main().
 */
#include "broker_client.h"
#include "mosquitto_link.h"
#include "test_broker.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The real link on libmosquitto against a real mosquitto broker that each test starts on
// 127.0.0.1, watched by an independent client on the same broker. Every wait is on a
// condition with a time limit.
class TestMosquittoLink : public QObject {
    Q_OBJECT
private slots:
    void publishesAndReceivesWithTheRetainedFlag();
    void orderlyDisconnectSendsWhatCameBeforeAndNoWill();
    void orderlyDisconnectWhileTheBrokerStillSendsLeavesNoWill();
    void refusedOptionsTouchNoDescriptor_data();
    void refusedOptionsTouchNoDescriptor();
    void killedLinkLeavesItsWill();
    void brokerAwayIsALostConnection();
    void brokerStopIsALostConnectionAndANewAttemptWorks();
    void newAttemptSilencesTheOneBefore();
    void login_data();
    void login();
    void tls_data();
    void tls();
};

namespace {

// An upper limit, not a delay: a wait ends as soon as its condition holds, so only a failing test
// takes this long.
constexpr int limitMs = 20000;
const QString childOption = QStringLiteral("--link-child");

// Plain options without user or TLS, which the tests then change as needed. The default client id
// is also the name that the tests look for in the broker's log, so the two must be changed
// together. The will's payload "gone" is used for nothing else, so seeing it proves that the
// broker sent the will.
MqttConnectOptions optionsFor(int port, const QString& clientId = QStringLiteral("velumat-link"))
{
    MqttConnectOptions options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = port;
    options.clientId = clientId;
    options.willTopic = QStringLiteral("test/link/status");
    options.willPayload = "gone";
    return options;
}

// Connects and waits for the outcome.
bool connectLink(MosquittoLink& link, const MqttConnectOptions& options)
{
    // The spy exists before the attempt starts, so the signal cannot be missed. Only success is
    // watched: an attempt that fails returns false after the full time limit.
    QSignalSpy connected(&link, &MqttLink::connected);
    link.connectToBroker(options);
    return connected.wait(limitMs);
}

// The child process of killedLinkLeavesItsWill: a link that says "online" and then waits
// to be killed.
int runLinkChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MosquittoLink link;
    QObject::connect(&link, &MqttLink::connected, [&link] {
        // Published before the word goes to the parent, so the status is already on its way when
        // the parent reads "connected".
        link.publish(QStringLiteral("test/link/status"), "online", true);
        std::puts("connected");
        // Standard output is a pipe here and therefore buffered in blocks; without the flush the
        // parent would wait for the word until its time limit.
        std::fflush(stdout);
    });
    // Ends the child when the connection fails or breaks off, so it does not stay behind without a
    // broker.
    QObject::connect(&link, &MqttLink::connectionLost, &app, [] { QCoreApplication::exit(1); });
    link.connectToBroker(
        optionsFor(QString::fromLocal8Bit(argv[2]).toInt(), QStringLiteral("velumat-link-child")));
    return app.exec();
}

} // namespace

void TestMosquittoLink::publishesAndReceivesWithTheRetainedFlag()
{
    TestBroker broker;
    QVERIFY(broker.start());
    BrokerClient client;
    // Subscribed before the link publishes, so the messages reach this client live and without the
    // mark "retained".
    QVERIFY(client.watch(broker.port(), QStringLiteral("test/out/#")));
    // Kept by the broker before the link subscribes.
    QVERIFY(client.publish(QStringLiteral("test/in/kept"), "old", true));

    MosquittoLink link;
    QVERIFY(connectLink(link, optionsFor(broker.port())));
    // Must stand before the subscription, since the broker sends the kept message as soon as it
    // has accepted that.
    QSignalSpy received(&link, &MqttLink::messageReceived);
    link.subscribe(QStringLiteral("test/in/#"));
    QVERIFY(received.wait(limitMs));
    // The third value is the retained flag: true for a message kept from before, false below for
    // one that arrives while subscribed. Taking the entry out empties the spy, so the size of 1
    // awaited next means a new message.
    QCOMPARE(received.takeFirst(),
             (QVariantList{QStringLiteral("test/in/kept"), QByteArray("old"), true}));

    // The umlauts show that the payload passes through as bytes, unchanged.
    QVERIFY(client.publish(QStringLiteral("test/in/live"), "new äöü"));
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, limitMs);
    QCOMPARE(received.takeFirst(),
             (QVariantList{QStringLiteral("test/in/live"), QByteArray("new äöü"), false}));

    link.publish(QStringLiteral("test/out/state"), "ON", true);
    // An empty payload is a message too: the watcher lists it as the topic with a blank after it.
    link.publish(QStringLiteral("test/out/event"), "", false);
    QTRY_COMPARE_WITH_TIMEOUT(
        client.messages(),
        (QStringList{QStringLiteral("test/out/state ON"), QStringLiteral("test/out/event ")}),
        limitMs);

    // Only the retained one is kept for a later subscriber.
    BrokerClient later(QStringLiteral("velumat-later"));
    // A new subscriber gets only what the broker has kept: the state, now marked "retained", and
    // not the event.
    QVERIFY(later.watch(broker.port(), QStringLiteral("test/out/#")));
    QTRY_COMPARE_WITH_TIMEOUT(later.messages(),
                              QStringList{QStringLiteral("test/out/state ON retained")}, limitMs);
}

void TestMosquittoLink::orderlyDisconnectSendsWhatCameBeforeAndNoWill()
{
    TestBroker broker;
    QVERIFY(broker.start());
    BrokerClient client;
    // The watch covers the will's topic, so a will would show up as a tenth message after the nine
    // expected.
    QVERIFY(client.watch(broker.port(), QStringLiteral("test/#")));

    MosquittoLink link;
    QVERIFY(connectLink(link, optionsFor(broker.port())));
    QSignalSpy lost(&link, &MqttLink::connectionLost);
    // Nothing waits between these messages and the goodbye, so the link itself must send all nine
    // before it closes.
    for (int n = 1; n <= 8; ++n)
        link.publish(QStringLiteral("test/link/output/%1").arg(n), "OFF", true);
    link.publish(QStringLiteral("test/link/status"), "offline", true);
    link.disconnectFromBroker();

    QTRY_VERIFY_WITH_TIMEOUT(broker.log().contains(QStringLiteral("velumat-link disconnected")),
                             limitMs);
    QStringList expected;
    for (int n = 1; n <= 8; ++n)
        expected << QStringLiteral("test/link/output/%1 OFF").arg(n);
    expected << QStringLiteral("test/link/status offline");
    QTRY_COMPARE_WITH_TIMEOUT(client.messages(), expected, limitMs);
    // The broker's wording for a connection that ended without a goodbye.
    QVERIFY(!broker.log().contains(QStringLiteral("closed its connection")));
    // Asked for, so not reported as lost; a message still in the queue would show up here.
    QCoreApplication::processEvents();
    QCOMPARE(lost.size(), 0);
    QCOMPARE(client.messages(), expected);
}

// The broker still hands the link its own messages back while the link says goodbye: the link
// closes only once they are all in, since a connection closed while the broker sends is reset,
// and the broker would send the will.
void TestMosquittoLink::orderlyDisconnectWhileTheBrokerStillSendsLeavesNoWill()
{
    TestBroker broker;
    QVERIFY(broker.start());
    BrokerClient client;
    // Watches the status only, so the hundred output messages do not reach this client and the
    // list to compare stays short.
    QVERIFY(client.watch(broker.port(), QStringLiteral("test/link/status")));

    MosquittoLink link;
    MqttConnectOptions options = optionsFor(broker.port());
    // Lies under test/link/#, to which the link subscribes below, but outside the topic that the
    // client watches.
    options.closingTopic = QStringLiteral("test/link/closing");
    QVERIFY(connectLink(link, options));
    QSignalSpy received(&link, &MqttLink::messageReceived);
    // The link subscribes to the very topics it publishes on, so each of its messages comes back
    // to it.
    link.subscribe(QStringLiteral("test/link/#"));
    link.publish(QStringLiteral("test/link/status"), "online", true);
    // The first message to come back proves that the subscription is in force before the flood
    // starts.
    QVERIFY(received.wait(limitMs));
    // Enough messages that the broker is still handing them back when the goodbye is asked for.
    for (int n = 1; n <= 100; ++n)
        link.publish(QStringLiteral("test/link/output/%1").arg(n), "OFF", true);
    link.publish(QStringLiteral("test/link/status"), "offline", true);
    link.disconnectFromBroker();

    // Matches the line with or without a reason after it; the check for the colon further down
    // tells the two apart.
    QTRY_VERIFY_WITH_TIMEOUT(broker.log().contains(QStringLiteral("velumat-link disconnected")),
                             limitMs);
    QVERIFY(client.settled());
    // A will would add "gone" as a third entry.
    QCOMPARE(client.on(QStringLiteral("test/link/status")),
             (QStringList{QStringLiteral("online"), QStringLiteral("offline")}));
    QVERIFY2(!broker.log().contains(QStringLiteral("velumat-link disconnected:")),
             qPrintable(broker.log()));
}

// An empty reason does not occur here: each row must be refused. The message shows a control
// character as \x and two hex digits, so a line end, 0x0a, reads \x0a; the source doubles the
// backslash.
void TestMosquittoLink::refusedOptionsTouchNoDescriptor_data()
{
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("reason");
    QTest::newRow("client id with a line end")
        << "velumat_keller\n"
        << ""
        << "Die Client-Kennung »velumat_keller\\x0a« ist für MQTT ungültig.";
    QTest::newRow("client id with a carriage return")
        << "velumat_keller\r"
        << ""
        << "Die Client-Kennung »velumat_keller\\x0d« ist für MQTT ungültig.";
    QTest::newRow("client id with a tab") << "velumat\tkeller"
                                          << ""
                                          << "Die Client-Kennung »velumat\\x09keller« ist für "
                                             "MQTT ungültig.";
    // Joined from two parts, because a string made from a plain C literal would end at the NUL.
    QTest::newRow("client id with a NUL")
        << QStringLiteral("velumat_keller") + QChar(u'\0') << ""
        << "Die Client-Kennung »velumat_keller\\x00« ist für MQTT ungültig.";
    // The client id is a valid one here, so the refusal can only come from the user name.
    QTest::newRow("user name with a line end")
        << "velumat-link"
        << "ha\n"
        << "Der Benutzername »ha\\x0a« ist für MQTT ungültig.";
}

// Options that MQTT does not allow are refused before the library sees them: libmosquitto 2.0
// would close descriptor 0 of the process while refusing such a client id. No attempt is made,
// and none would be made again.
void TestMosquittoLink::refusedOptionsTouchNoDescriptor()
{
    QFETCH(QString, clientId);
    QFETCH(QString, user);
    QFETCH(QString, reason);
    // Descriptor 0 is open and known, so that a close of it shows.
    struct stat before {};
    // With descriptor 0 closed, open() returns the lowest free number, which is 0. This has to
    // come before the broker and the link, or a file opened for them could take that number.
    if (::fstat(STDIN_FILENO, &before) != 0) {
        QCOMPARE(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        QCOMPARE(::fstat(STDIN_FILENO, &before), 0);
    }
    TestBroker broker;
    QVERIFY(broker.start());
    MosquittoLink link;
    QSignalSpy refused(&link, &MqttLink::optionsRefused);
    QSignalSpy lost(&link, &MqttLink::connectionLost);
    QSignalSpy connected(&link, &MqttLink::connected);
    MqttConnectOptions options = optionsFor(broker.port(), clientId);
    options.user = user;
    link.connectToBroker(options);
    QCOMPARE(refused.size(), 0); // never from inside the call
    QVERIFY(refused.wait(limitMs));
    QCOMPARE(refused.at(0).at(0).toString(), reason);
    // A refusal is a signal of its own: it must not also be reported as a lost connection.
    QCOMPARE(lost.size() + connected.size(), 0);
    struct stat after {};
    QCOMPARE(::fstat(STDIN_FILENO, &after), 0);
    // Device and inode together name the file. Comparing them also catches a descriptor 0 that was
    // closed and then given to another file, which fstat() alone would accept.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_dev, before.st_dev);
    // The broker was running and reachable, so a connection attempt would have left this line in
    // its log.
    QVERIFY(!broker.log().contains(QStringLiteral("New client connected")));
}

void TestMosquittoLink::killedLinkLeavesItsWill()
{
    TestBroker broker;
    QVERIFY(broker.start());
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("test/link/status")));

    QProcess child;
    // Starts this same program; main() sees the option and the port and runs the child instead of
    // the tests.
    child.start(QCoreApplication::applicationFilePath(),
                {childOption, QString::number(broker.port())});
    QVERIFY(child.waitForStarted(limitMs));
    // A failing check returns from the test at once, and the guard then still ends the child. On
    // the normal path the child is already gone when the guard runs.
    const auto killChild = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished(limitMs);
    });
    QByteArray output;
    // Called again and again by the wait below. Reading empties the pipe, and the word may come in
    // pieces, so the output is collected rather than looked at one read at a time.
    const auto childSays = [&child, &output](const char* text) {
        output += child.readAllStandardOutput();
        return output.contains(text);
    };
    QTRY_VERIFY_WITH_TIMEOUT(childSays("connected"), limitMs);
    // The child must not be killed before "online" has reached the broker, or the order of the two
    // payloads would not be certain.
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("test/link/status")),
                              QStringList{QStringLiteral("online")}, limitMs);
    // On Unix this is SIGKILL, which the child cannot handle, so it sends no goodbye and the
    // broker publishes the will.
    child.kill();
    QVERIFY(child.waitForFinished(limitMs));

    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("test/link/status")),
                              (QStringList{QStringLiteral("online"), QStringLiteral("gone")}),
                              limitMs);
    // Retained for whoever looks later.
    BrokerClient later(QStringLiteral("velumat-later"));
    QVERIFY(later.watch(broker.port(), QStringLiteral("test/link/status")));
    // The broker keeps one message per topic, so the retained "gone" has taken the place of the
    // retained "online".
    QTRY_COMPARE_WITH_TIMEOUT(
        later.messages(), QStringList{QStringLiteral("test/link/status gone retained")}, limitMs);
}

void TestMosquittoLink::brokerAwayIsALostConnection()
{
    TestBroker broker;
    QVERIFY(broker.start());
    // Starting a broker and stopping it again yields a port on which nothing listens any more.
    const int port = broker.port();
    QVERIFY(broker.stop());

    MosquittoLink link;
    QSignalSpy lost(&link, &MqttLink::connectionLost);
    QSignalSpy connected(&link, &MqttLink::connected);
    link.connectToBroker(optionsFor(port));
    QCOMPARE(lost.size(), 0); // never from inside the call
    QVERIFY(lost.wait(limitMs));
    // The first argument of the signal is the reason; its text is not fixed here, only that there
    // is one.
    QVERIFY2(!lost.at(0).at(0).toString().isEmpty(), "a reason is given");
    QCOMPARE(connected.size(), 0);
}

void TestMosquittoLink::brokerStopIsALostConnectionAndANewAttemptWorks()
{
    TestBroker broker;
    QVERIFY(broker.start());
    MosquittoLink link;
    QVERIFY(connectLink(link, optionsFor(broker.port())));
    QSignalSpy lost(&link, &MqttLink::connectionLost);
    QVERIFY(broker.stop());
    QVERIFY(lost.wait(limitMs));
    // One stop of the broker is reported once, not again for each step of the shutdown.
    QCOMPARE(lost.size(), 1);
    QVERIFY(broker.start());

    // The same link object is used again, without a call to disconnectFromBroker() in between. The
    // port is asked for afresh, so the test does not rely on the broker keeping its old one.
    QVERIFY(connectLink(link, optionsFor(broker.port())));
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("test/#")));
    link.publish(QStringLiteral("test/link/status"), "online", true);
    QTRY_COMPARE_WITH_TIMEOUT(client.messages(),
                              QStringList{QStringLiteral("test/link/status online")}, limitMs);
}

void TestMosquittoLink::newAttemptSilencesTheOneBefore()
{
    TestBroker broker;
    QVERIFY(broker.start());
    TestBroker away;
    QVERIFY(away.start());
    const int awayPort = away.port();
    QVERIFY(away.stop());

    MosquittoLink link;
    // Two spies, as the two replaced attempts would fail in different ways: the first with a lost
    // connection, the second with a TLS error.
    QSignalSpy lost(&link, &MqttLink::connectionLost);
    QSignalSpy failed(&link, &MqttLink::tlsFailed);
    // Two attempts that would fail, each replaced before it could say so: one that fails on
    // the network, one that fails while being set up.
    link.connectToBroker(optionsFor(awayPort));
    // Points at the running broker, so the missing CA file is what would make this attempt fail.
    MqttConnectOptions noCa = optionsFor(broker.port());
    noCa.tls = true;
    noCa.caFile = broker.folder() + QStringLiteral("/no-such-ca.crt");
    link.connectToBroker(noCa);
    QVERIFY(connectLink(link, optionsFor(broker.port())));
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("test/#")));
    link.publish(QStringLiteral("test/link/status"), "online", true);
    // The round trip through the broker proves that the last attempt works, and gives late signals
    // of the earlier ones time to appear.
    QTRY_COMPARE_WITH_TIMEOUT(client.messages().size(), 1, limitMs);
    QCOMPARE(lost.size(), 0);
    QCOMPARE(failed.size(), 0);
}

void TestMosquittoLink::login_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right password") << "velumat" << QByteArray("geheim 42") << true;
    // Differs from the right password in the case of one letter only.
    QTest::newRow("wrong password") << "velumat" << QByteArray("Geheim 42") << false;
    QTest::newRow("unknown user") << "fremd" << QByteArray("geheim 42") << false;
    // An empty user stands for a login without a name, which this broker must refuse as well.
    QTest::newRow("no user at all") << "" << QByteArray() << false;
}

void TestMosquittoLink::login()
{
    QFETCH(QString, user);
    QFETCH(QByteArray, password);
    QFETCH(bool, accepted);
    TestBroker broker;
    // Set up before the start, so that the broker asks for a login from its first connection on.
    QVERIFY(broker.addUser(QStringLiteral("velumat"), QStringLiteral("geheim 42")));
    QVERIFY(broker.start());

    MosquittoLink link;
    QSignalSpy connected(&link, &MqttLink::connected);
    QSignalSpy refused(&link, &MqttLink::authenticationRefused);
    QSignalSpy lost(&link, &MqttLink::connectionLost);
    MqttConnectOptions options = optionsFor(broker.port());
    options.user = user;
    options.password = password;
    link.connectToBroker(options);
    // Waits for whichever outcome comes first, so a wrong one shows at once and not only after the
    // time limit.
    QTRY_COMPARE_WITH_TIMEOUT(connected.size() + refused.size() + lost.size(), 1, limitMs);
    // These two lines also rule out a lost connection: if that were the one signal, both counts
    // would be 0, while one of them must be 1.
    QCOMPARE(connected.size(), int(accepted));
    QCOMPARE(refused.size(), int(!accepted));
}

void TestMosquittoLink::tls_data()
{
    QTest::addColumn<QStringList>("serverNames");
    QTest::addColumn<QString>("trust");
    // An empty reason means that the connection must succeed; otherwise it is the exact text that
    // tlsFailed must carry.
    QTest::addColumn<QString>("reason");
    const QStringList loopback{QStringLiteral("IP:127.0.0.1"), QStringLiteral("DNS:localhost")};
    QTest::newRow("the broker's CA") << loopback << "broker"
                                     << "";
    QTest::newRow("another CA") << loopback << "other"
                                << "das Zertifikat des Brokers lässt sich mit der CA-Datei nicht "
                                   "bestätigen";
    QTest::newRow("certificate for another name")
        << QStringList{QStringLiteral("DNS:elsewhere.invalid")} << "broker"
        << "das Zertifikat des Brokers gilt nicht für »127.0.0.1«";
    // The folder is known only once the broker object exists, so %1 holds its place until the
    // comparison.
    QTest::newRow("CA file missing") << loopback << "missing"
                                     << "die CA-Datei »%1/no-such-ca.crt« lässt sich nicht lesen";
    // No fall-back to plain text, and no trust in a certificate no authority signed.
    QTest::newRow("no CA file: the system's authorities, which did not sign it")
        << loopback << "system"
        << "das Zertifikat des Brokers lässt sich mit den Stammzertifikaten des Systems nicht "
           "bestätigen";
}

void TestMosquittoLink::tls()
{
    QFETCH(QStringList, serverNames);
    QFETCH(QString, trust);
    QFETCH(QString, reason);
    TestBroker broker;
    QVERIFY(broker.useTls(serverNames));
    QVERIFY(broker.start());
    QString caFile = broker.caFile();
    // The word in the row picks the CA file; "broker" keeps the one set above, and "system" leaves
    // the path empty, which makes the link use the system's authorities.
    if (trust == QLatin1String("other"))
        caFile = broker.otherCaFile();
    else if (trust == QLatin1String("missing"))
        caFile = broker.folder() + QStringLiteral("/no-such-ca.crt");
    else if (trust == QLatin1String("system"))
        caFile.clear();
    // An empty path has a meaning of its own, so a broker helper that failed to supply a file
    // would otherwise turn another row into the "system" case unnoticed.
    QVERIFY(!caFile.isEmpty() || trust == QLatin1String("system"));

    MosquittoLink link;
    QSignalSpy connected(&link, &MqttLink::connected);
    QSignalSpy failed(&link, &MqttLink::tlsFailed);
    QSignalSpy lost(&link, &MqttLink::connectionLost);
    MqttConnectOptions options = optionsFor(broker.port());
    options.tls = true;
    options.caFile = caFile;
    link.connectToBroker(options);
    // Exactly one of the three signals must come; a TLS problem reported as a lost connection
    // fails the count of tlsFailed below.
    QTRY_COMPARE_WITH_TIMEOUT(connected.size() + failed.size() + lost.size(), 1, limitMs);
    if (reason.isEmpty()) {
        QCOMPARE(connected.size(), 1);
        return;
    }
    QCOMPARE(failed.size(), 1);
    QCOMPARE(connected.size(), 0);
    // Only the row with the missing file has a %1 to fill in; arg() returns the other texts
    // unchanged.
    QCOMPARE(failed.at(0).at(0).toString(), reason.arg(broker.folder()));
}

int main(int argc, char** argv)
{
    // Decided before anything else: the child creates its own QCoreApplication, of which a process
    // may have only one, and Qt Test would not know the option. The count is checked first, so
    // argv[1] is read only when it exists.
    if (argc == 3 && childOption == QLatin1String(argv[1]))
        return runLinkChild(argc, argv);
    // The tests wait on signals and child processes, which need an event loop but no window, so
    // the core application is enough.
    QCoreApplication app(argc, argv);
    TestMosquittoLink test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mosquitto_link.moc"
