#include "broker_client.h"
#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "fake_remote_target.h"
#include "mosquitto_link.h"
#include "remote_control.h"
#include "scripted_prompts.h"
#include "test_broker.h"
#include "virtual_timer_engine.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// What Home Assistant finds of a node on a real mosquitto broker that each test starts: remote
// control on the real link, the program a fake target, and independent clients on the broker
// that watch in order what comes, and that come later to see what the broker keeps.
class TestHomeAssistant : public QObject {
    Q_OBJECT
private slots:
    void oneDeviceMessage();
    void oldConfigsAreMovedOnce();
    void renamedNodeLeavesNoDevice_data();
    void renamedNodeLeavesNoDevice();
    void discoveryOffEmptiesTheDeviceMessage();
    void nextMomentsAreKeptAndEmptied();
    void deviceMessageTooLargeForTheBroker();
};

namespace {

constexpr int limitMs = 20000;

const QString deviceTopic = QStringLiteral("homeassistant/device/velumat_keller/config");
const QString retainedMark = QStringLiteral(" retained");

// Remote control on the real link, as the program has it; virtual time, so that none of its
// limits runs out while a test waits for the broker.
struct Rig {
    Rig() { target.remote = &remote; }

    VirtualTimerEngine engine;
    EventLog log{[this] { return engine.now(); }};
    ScriptedPrompts prompts{log};
    ErrorBox errors{prompts, QStringLiteral("Velumat")};
    EventBoundary events{errors};
    MosquittoLink link;
    FakeRemoteTarget target{log};
    QStringList told;
    RemoteControl remote{link,
                         target,
                         engine,
                         events,
                         QStringLiteral("1.4.2"),
                         {QStringLiteral("werkstatt"), 4242, QStringLiteral("t1")},
                         [this](const QString& line) { told << line; }};
};

RemoteSettings settingsFor(const TestBroker& broker, const QString& node = QStringLiteral("keller"))
{
    RemoteSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = broker.port();
    settings.node = node;
    return settings;
}

// Applies the settings and waits until the program owns its node and all it says there has
// reached the broker: its status "online" comes last.
bool connectTo(Rig& rig, const RemoteSettings& settings)
{
    BrokerClient status(QStringLiteral("velumat-status-") + settings.node);
    if (!status.watch(settings.port, QStringLiteral("velumat/%1/status").arg(settings.node)))
        return false;
    status.clear();
    rig.remote.apply(settings);
    return QTest::qWaitFor(
        [&] {
            return rig.remote.isConnected() &&
                   status.on(QStringLiteral("velumat/%1/status").arg(settings.node))
                       .contains(QStringLiteral("online"));
        },
        limitMs);
}

// What the broker keeps under the filters, as a client that comes now is handed it.
QStringList keptUnder(int port, const QStringList& filters)
{
    BrokerClient later(QStringLiteral("velumat-later"));
    if (!later.connect(port))
        return {QStringLiteral("no connection")};
    for (const QString& filter : filters)
        later.subscribe(filter);
    later.settled();
    return later.messages();
}

// The payloads of the kept messages on topic, " retained" cut off.
QStringList keptOn(const QStringList& kept, const QString& topic)
{
    QStringList payloads;
    for (const QString& message : kept)
        if (message.startsWith(topic + u' '))
            payloads << message.mid(topic.size() + 1).chopped(retainedMark.size());
    return payloads;
}

QJsonObject parsed(const QString& payload)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "no JSON:" << error.errorString() << payload;
    return document.object();
}

QStringList switchKeys()
{
    QStringList keys;
    for (int n = 1; n <= 8; ++n)
        keys << QStringLiteral("output%1").arg(n);
    return keys << QStringLiteral("automatic") << QStringLiteral("timecontrol");
}

QString entityTopic(const QString& node, const QString& key)
{
    return QStringLiteral("homeassistant/switch/velumat_%1_%2/config").arg(node, key);
}

// A switch's own discovery message as the versions before the device message published it.
QByteArray oldConfig(const QString& node, const QString& key)
{
    const QString path =
        key.startsWith(QStringLiteral("output")) ? QStringLiteral("output/") + key.mid(6) : key;
    return QJsonDocument(
               QJsonObject{{"name", key},
                           {"unique_id", QStringLiteral("velumat_%1_%2").arg(node, key)},
                           {"command_topic", QStringLiteral("velumat/%1/%2/set").arg(node, path)},
                           {"state_topic", QStringLiteral("velumat/%1/%2").arg(node, path)},
                           {"availability_topic", QStringLiteral("velumat/%1/status").arg(node)},
                           {"payload_on", "ON"},
                           {"payload_off", "OFF"},
                           {"device", QJsonObject{{"identifiers",
                                                   QJsonArray{QStringLiteral("velumat_") + node}},
                                                  {"name", QStringLiteral("Velumat ") + node},
                                                  {"model", "Velumat"},
                                                  {"sw_version", "1.0.0"}}}})
        .toJson(QJsonDocument::Compact);
}

// Puts the old discovery messages of every switch of node on the broker, retained.
bool seedOldConfigs(int port, const QString& node)
{
    BrokerClient seeder(QStringLiteral("velumat-seeder"));
    if (!seeder.connect(port))
        return false;
    for (const QString& key : switchKeys())
        if (!seeder.publish(entityTopic(node, key), oldConfig(node, key), true))
            return false;
    return true;
}

QDateTime moment(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

// The device, the program as its origin, the node's status as availability, the ten switches
// under the unique ids of earlier versions with the names the user gave, and the sensors of the
// selected rows of the time switch. Names with quotes, letters beyond ASCII or 200 characters
// stay as they are.
void TestHomeAssistant::oneDeviceMessage()
{
    TestBroker broker;
    QVERIFY(broker.start());
    Rig rig;
    rig.target.names[0] = QStringLiteral(R"(Licht "Flur")");
    rig.target.names[1] = QStringLiteral("Straßenlaterne Süd");
    rig.target.names[7] = QString(200, u'ß');
    rig.target.address = QStringLiteral("$378");
    rig.target.moments << RemoteTarget::NextMoments{3, moment("2026-12-18T22:00:00+01:00"),
                                                    moment("2026-12-19T06:30:00+01:00")};
    QVERIFY(connectTo(rig, settingsFor(broker)));

    const QStringList kept =
        keptUnder(broker.port(), {QStringLiteral("homeassistant/#"), QStringLiteral("velumat/#")});
    QCOMPARE(kept.filter(QStringLiteral("homeassistant/")).size(), 1);
    const QStringList devices = keptOn(kept, deviceTopic);
    QCOMPARE(devices.size(), 1);
    const QJsonObject message = parsed(devices.first());
    QCOMPARE(QJsonDocument(message.value("dev").toObject()).toJson(),
             QJsonDocument(QJsonObject{{"ids", QJsonArray{"velumat_keller"}},
                                       {"name", "Velumat keller"},
                                       {"mf", "Velumat"},
                                       {"mdl", "Velumat"},
                                       {"sw", "1.4.2"},
                                       {"hw", "$378"}})
                 .toJson());
    QCOMPARE(QJsonDocument(message.value("o").toObject()).toJson(),
             QJsonDocument(QJsonObject{{"name", "Velumat"}, {"sw", "1.4.2"}}).toJson());
    QCOMPARE(message.value("avty_t").toString(), QStringLiteral("velumat/keller/status"));

    const QJsonObject components = message.value("cmps").toObject();
    QCOMPARE(components.keys(),
             (QStringList{"automatic", "output1", "output2", "output3", "output3_next_end",
                          "output3_next_start", "output4", "output5", "output6", "output7",
                          "output8", "timecontrol"}));
    for (const QString& key : switchKeys()) {
        const QJsonObject component = components.value(key).toObject();
        QCOMPARE(component.value("p").toString(), QStringLiteral("switch"));
        QCOMPARE(component.value("uniq_id").toString(), QStringLiteral("velumat_keller_") + key);
    }
    QCOMPARE(components.value("output1").toObject().value("name").toString(), rig.target.names[0]);
    QCOMPARE(components.value("output2").toObject().value("name").toString(), rig.target.names[1]);
    QCOMPARE(components.value("output8").toObject().value("name").toString(), rig.target.names[7]);
    QCOMPARE(components.value("output3").toObject().value("name").toString(),
             QStringLiteral("Anschluss 3"));
    const QJsonObject end = components.value("output3_next_end").toObject();
    QCOMPARE(end.value("p").toString(), QStringLiteral("sensor"));
    QCOMPARE(end.value("dev_cla").toString(), QStringLiteral("timestamp"));
    QCOMPARE(end.value("stat_t").toString(), QStringLiteral("velumat/keller/output/3/next_end"));
    QCOMPARE(keptOn(kept, end.value("stat_t").toString()),
             QStringList{"2026-12-19T06:30:00+01:00"});

    // The switches obey over their topics.
    BrokerClient homeAssistant(QStringLiteral("velumat-home-assistant"));
    QVERIFY(homeAssistant.connect(broker.port()));
    QVERIFY(homeAssistant.publish(QStringLiteral("velumat/keller/output/2/set"), "ON"));
    QVERIFY(QTest::qWaitFor([&rig] { return rig.target.outputs[1]; }, limitMs));
    QCOMPARE(rig.told, QStringList{"velumat: MQTT: verbunden mit 127.0.0.1:" +
                                   QString::number(broker.port()) + ", Knoten »keller«"});
}

// A broker that keeps the switches' own discovery messages of an earlier version: each is told
// to migrate before the device message comes, and emptied after it; afterwards the broker
// keeps the device message alone, and the next connection moves nothing.
void TestHomeAssistant::oldConfigsAreMovedOnce()
{
    TestBroker broker;
    QVERIFY(broker.start());
    QVERIFY(seedOldConfigs(broker.port(), QStringLiteral("keller")));
    BrokerClient watcher(QStringLiteral("velumat-watcher"));
    QVERIFY(watcher.watch(broker.port(), QStringLiteral("homeassistant/#")));
    QVERIFY(watcher.settled());
    QCOMPARE(watcher.messages().size(), 10);
    watcher.clear();

    Rig rig;
    const RemoteSettings settings = settingsFor(broker);
    QVERIFY(connectTo(rig, settings));
    QVERIFY(watcher.settled());
    const QStringList seen = watcher.messages();
    qsizetype device = 0;
    while (device < seen.size() && !seen[device].startsWith(deviceTopic + QStringLiteral(" {")))
        ++device;
    QCOMPARE(device, 10);
    for (const QString& key : switchKeys()) {
        const QString topic = entityTopic(QStringLiteral("keller"), key);
        const QStringList payloads = watcher.on(topic);
        QCOMPARE(payloads.size(), 2);
        QCOMPARE(parsed(payloads[0]), (QJsonObject{{"migrate_discovery", true}}));
        QCOMPARE(payloads[1], QString());
        QVERIFY(seen.indexOf(topic + u' ' + payloads[0]) < device);
        QVERIFY(seen.lastIndexOf(topic + u' ') > device);
    }
    const QStringList kept = keptUnder(broker.port(), {QStringLiteral("homeassistant/#")});
    QCOMPARE(kept.size(), 1);
    QVERIFY(kept.first().startsWith(deviceTopic + QStringLiteral(" {")));

    rig.remote.stop();
    watcher.clear();
    QVERIFY(connectTo(rig, settings));
    QVERIFY(watcher.settled());
    QCOMPARE(watcher.messages().filter(QStringLiteral("homeassistant/switch/")), QStringList());
    QCOMPARE(watcher.on(deviceTopic).size(), 1);
}

void TestHomeAssistant::renamedNodeLeavesNoDevice_data()
{
    QTest::addColumn<bool>("whileRunning");
    QTest::newRow("renamed while connected") << true;
    QTest::newRow("an earlier run's node, kept by an earlier version") << false;
}

// Home Assistant shows no device of a node that was renamed: the old node's device message,
// the switches' own discovery messages of an earlier version and everything else of it are
// emptied.
void TestHomeAssistant::renamedNodeLeavesNoDevice()
{
    QFETCH(bool, whileRunning);
    TestBroker broker;
    QVERIFY(broker.start());
    Rig rig;
    if (whileRunning) {
        QVERIFY(connectTo(rig, settingsFor(broker)));
    } else {
        QVERIFY(seedOldConfigs(broker.port(), QStringLiteral("keller")));
        rig.remote.setPublishedNode(QStringLiteral("keller"));
    }
    QVERIFY(connectTo(rig, settingsFor(broker, QStringLiteral("garage"))));
    const QStringList kept =
        keptUnder(broker.port(), {QStringLiteral("homeassistant/#"), QStringLiteral("velumat/#")});
    QCOMPARE(kept.filter(QStringLiteral("keller")), QStringList());
    QCOMPARE(kept.filter(QStringLiteral("homeassistant/")).size(), 1);
    QCOMPARE(keptOn(kept, QStringLiteral("homeassistant/device/velumat_garage/config")).size(), 1);
}

// Discovery switched off empties the device message: Home Assistant removes the device, and
// the switches go on over their topics.
void TestHomeAssistant::discoveryOffEmptiesTheDeviceMessage()
{
    TestBroker broker;
    QVERIFY(broker.start());
    Rig rig;
    RemoteSettings settings = settingsFor(broker);
    QVERIFY(connectTo(rig, settings));
    QCOMPARE(keptOn(keptUnder(broker.port(), {deviceTopic}), deviceTopic).size(), 1);
    settings.discovery = false;
    QVERIFY(connectTo(rig, settings));
    const QStringList kept =
        keptUnder(broker.port(), {QStringLiteral("homeassistant/#"), QStringLiteral("velumat/#")});
    QCOMPARE(kept.filter(QStringLiteral("homeassistant/")), QStringList());
    QCOMPARE(keptOn(kept, QStringLiteral("velumat/keller/output/1")), QStringList{"OFF"});
}

// The next moments of the selected rows are kept on the broker; a row no longer selected has
// them emptied, and the device message loses its sensors.
void TestHomeAssistant::nextMomentsAreKeptAndEmptied()
{
    TestBroker broker;
    QVERIFY(broker.start());
    Rig rig;
    rig.target.moments = {
        {3, moment("2026-12-18T22:00:00+01:00"), std::nullopt},
        {5, moment("2026-07-01T08:00:00+02:00"), moment("2026-07-01T20:15:00+02:00")}};
    QVERIFY(connectTo(rig, settingsFor(broker)));
    // The outputs' states are a level higher: below them the broker keeps only next moments.
    const QString moments = QStringLiteral("velumat/keller/output/+/+");
    // Sorted, as the broker hands over what it keeps in an order of its own.
    QStringList kept = keptUnder(broker.port(), {moments});
    kept.sort();
    QCOMPARE(kept, (QStringList{
                       "velumat/keller/output/3/next_start 2026-12-18T22:00:00+01:00 retained",
                       "velumat/keller/output/5/next_end 2026-07-01T20:15:00+02:00 retained",
                       "velumat/keller/output/5/next_start 2026-07-01T08:00:00+02:00 retained"}));
    const auto sensors = [&broker] {
        return parsed(keptOn(keptUnder(broker.port(), {deviceTopic}), deviceTopic).value(0))
            .value("cmps")
            .toObject()
            .keys()
            .filter(QStringLiteral("_next_"));
    };
    QCOMPARE(sensors().size(), 4);

    rig.target.moments.removeLast();
    rig.remote.nextMomentsChanged();
    QVERIFY(QTest::qWaitFor(
        [&] {
            kept = keptUnder(broker.port(), {moments});
            return kept.size() == 1;
        },
        limitMs));
    QCOMPARE(kept,
             QStringList{"velumat/keller/output/3/next_start 2026-12-18T22:00:00+01:00 retained"});
    // The device message follows the moments on the same connection, so soon after them.
    QVERIFY(QTest::qWaitFor([&] { return sensors().size() == 2; }, limitMs));
    QCOMPARE(sensors(), (QStringList{"output3_next_end", "output3_next_start"}));
}

// A broker with a message_size_limit below the device message drops it without a word: one
// line tells it, and the switches obey and publish their states all the same.
void TestHomeAssistant::deviceMessageTooLargeForTheBroker()
{
    TestBroker broker;
    broker.addConfig(QStringLiteral("message_size_limit 1024"));
    QVERIFY(broker.start());
    Rig rig;
    QVERIFY(connectTo(rig, settingsFor(broker)));
    QVERIFY(QTest::qWaitFor([&rig] { return rig.told.size() == 2; }, limitMs));
    QVERIFY2(rig.told[1].startsWith(
                 QStringLiteral("velumat: MQTT: der Broker hat die Gerätenachricht für Home "
                                "Assistant nicht angenommen (")),
             qPrintable(rig.told[1]));
    QCOMPARE(keptUnder(broker.port(), {QStringLiteral("homeassistant/#")}), QStringList());

    BrokerClient client(QStringLiteral("velumat-client"));
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/keller/output/4")));
    QVERIFY(client.publish(QStringLiteral("velumat/keller/output/4/set"), "ON"));
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/keller/output/4")),
                              (QStringList{"OFF retained", "ON"}), limitMs);
    QCOMPARE(rig.told.size(), 2);
}

QTEST_GUILESS_MAIN(TestHomeAssistant)
#include "tst_home_assistant.moc"
