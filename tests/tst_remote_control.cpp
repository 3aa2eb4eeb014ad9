#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "fake_mqtt_link.h"
#include "fake_remote_target.h"
#include "log_lines.h"
#include "password_file.h"
#include "remote_control.h"
#include "scripted_prompts.h"
#include "virtual_timer_engine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <array>
#include <cerrno>
#include <cstring>

// Remote control on virtual time against a fake link: what it publishes (topics, payloads,
// retain flags), what commands do to the program, and how it connects again.
class TestRemoteControl : public QObject {
    Q_OBJECT
private slots:
    void connectPublishesEverythingRetained();
    void deviceMessage_data();
    void deviceMessage();
    void outputNamesAreKeptWhole_data();
    void outputNamesAreKeptWhole();
    void discoveryOffEmptiesTheDeviceMessage();
    void homeAssistantOnlineRepublishesDiscovery_data();
    void homeAssistantOnlineRepublishesDiscovery();
    void oldConfigsAreMovedIntoTheDeviceMessageOnce_data();
    void oldConfigsAreMovedIntoTheDeviceMessageOnce();
    void deviceDroppedByTheBrokerIsToldOnce_data();
    void deviceDroppedByTheBrokerIsToldOnce();
    void deviceGoesOutAgainOnlyWhereItChanged();
    void nextMomentsArePublishedRetained();
    void nextMomentTexts_data();
    void nextMomentTexts();
    void changesArePublishedWhileConnected();
    void commands_data();
    void commands();
    void repeatedBadCommandIsToldOnceThenCounted();
    void repeatsAreCountedPerKindAndForgottenAfterAQuietMinute();
    void retainedCommandsAreNeverActedOn();
    void failingClickIsReportedAtTheBoundary();
    void reconnectPauseDoublesToAMinute();
    void pauseGoesOnGrowingWhenTheBrokerClosesAtOnce_data();
    void pauseGoesOnGrowingWhenTheBrokerClosesAtOnce();
    void everyConnectRepublishesEverything();
    void tlsFailureIsRetriedWithItsReason();
    void refusedLoginIsNotRetried();
    void orderlyStopSendsTheLastStatesThenOffline();
    void applyingTheSameSettingsKeepsTheConnection();
    void applyingAnotherNodeEmptiesTheOldOne();
    void oldNodeIsEmptiedOnceTheNewOneIsOwned_data();
    void oldNodeIsEmptiedOnceTheNewOneIsOwned();
    void whoHoldsTheNode_data();
    void whoHoldsTheNode();
    void heldNodeIsTakenOnceFree_data();
    void heldNodeIsTakenOnceFree();
    void claimTheBrokerTookFirstWins();
    void claimWhoseProgramIsGoneIsTakenOver();
    void ownerAnswersWhetherItIsThere();
    void ownerAnswersWhatOthersSayUnderItsNode_data();
    void ownerAnswersWhatOthersSayUnderItsNode();
    void givesTheNodeBackToTheClaimItReplaced();
    void noAnswerFromTheBrokerIsRetried_data();
    void noAnswerFromTheBrokerIsRetried();
    void refusedOptionsAreNotRetried();
    void disabledOrUnusableSettingsDoNotConnect_data();
    void disabledOrUnusableSettingsDoNotConnect();
    void passwordComesFromItsFileOnly();
    void connectionNewsOncePerChange();
};

namespace {

struct Rig {
    Rig() { target.remote = &remote; }

    VirtualTimerEngine engine;
    EventLog log{[this] { return engine.now(); }};
    ScriptedPrompts prompts{log};
    ErrorBox errors{prompts, QStringLiteral("Velumat")};
    EventBoundary events{errors};
    FakeMqttLink link{log};
    FakeRemoteTarget target{log};
    QStringList complaints;
    RemoteControl remote{link,
                         target,
                         engine,
                         events,
                         QStringLiteral("1.4.2"),
                         {QStringLiteral("werkstatt"), 4242, QStringLiteral("t1")},
                         [this](const QString& line) { complaints << line; }};
};

RemoteSettings keller()
{
    RemoteSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("broker.lan");
    settings.node = QStringLiteral("keller");
    return settings;
}

// The connection that looks at the node, and the one that claims it with the will.
const QString lookLine = QStringLiteral(
    "connect broker.lan:1883 id=velumat_keller_t1_look user= password=no tls=none will=none");
const QString connectLine =
    QStringLiteral("connect broker.lan:1883 id=velumat_keller_t1 user= password=no tls=none "
                   "will=velumat/keller/status offline");

const QString instanceTopic = QStringLiteral("velumat/keller/instance");
const QString statusTopic = QStringLiteral("velumat/keller/status");
const QByteArray ownClaim = R"({"host":"werkstatt","pid":4242,"token":"t1"})";
const QByteArray otherClaim = R"({"host":"keller-pc","pid":77,"token":"t2"})";
const QString heldByOther = QStringLiteral("Knoten »keller« wird schon von Velumat auf "
                                           "»keller-pc« (Prozess 77) verwendet; warte, bis er "
                                           "frei wird");

const QString deviceTopic = QStringLiteral("homeassistant/device/velumat_keller/config");

// The device message of node keller shortened to "{json}", so that a timeline stays readable;
// deviceMessage checks the payload itself.
QStringList shortened(const QStringList& lines)
{
    QStringList result;
    for (QString line : lines) {
        const qsizetype json = line.indexOf(QStringLiteral(" {\""));
        if (json >= 0 && line.contains(QStringLiteral(" homeassistant/device/")))
            line = line.left(json) + QStringLiteral(" {json} retained");
        result << line;
    }
    return result;
}

// The keys of the ten switches in their topics and ids.
QStringList switchKeys()
{
    QStringList keys;
    for (int n = 1; n <= 8; ++n)
        keys << QStringLiteral("output%1").arg(n);
    return keys << QStringLiteral("automatic") << QStringLiteral("timecontrol");
}

// Where versions before the device message offered each switch of node on its own.
QString entityConfigTopic(const QString& key, const QString& node = QStringLiteral("keller"))
{
    return QStringLiteral("homeassistant/switch/velumat_%1_%2/config").arg(node, key);
}

QStringList entityConfigTopics(const QString& node = QStringLiteral("keller"))
{
    QStringList topics;
    for (const QString& key : switchKeys())
        topics << entityConfigTopic(key, node);
    return topics;
}

// What a connection at t asks the broker before it decides about node keller: what is kept on
// the node's instance and status topics and, where it claims the node, on the topics of the
// switches' own discovery messages, then its probe, which comes back after all of that.
QStringList probing(qint64 t, bool claiming = false)
{
    QStringList lines{at(t, QStringLiteral("subscribe velumat/keller/instance")),
                      at(t, QStringLiteral("subscribe velumat/keller/status"))};
    if (claiming)
        for (const QString& topic : entityConfigTopics())
            lines << at(t, QStringLiteral("subscribe ") + topic);
    return lines << at(t, QStringLiteral("subscribe velumat/keller/probe/t1"))
                 << at(t, QStringLiteral("publish velumat/keller/probe/t1 "));
}

// The broker's answer to the probe: what it keeps for node keller (nothing where empty),
// then the probe itself.
void answerProbe(Rig& rig, const QByteArray& instance = {}, const QByteArray& status = {})
{
    if (!instance.isEmpty())
        rig.link.deliver(instanceTopic, instance, true);
    if (!status.isEmpty())
        rig.link.deliver(statusTopic, status, true);
    rig.link.deliver(QStringLiteral("velumat/keller/probe/t1"), QByteArray());
}

// The claim of node keller at t.
QString claimLine(qint64 t)
{
    return at(t, QStringLiteral("publish velumat/keller/instance %1 retained")
                     .arg(QString::fromUtf8(ownClaim)));
}

// How a connection with the will ends its subscriptions at t before its last messages: those
// made to claim node keller, and with owner those of the owner too.
QStringList quieted(qint64 t, bool owner)
{
    QStringList filters{"velumat/keller/instance", "velumat/keller/status"};
    filters << entityConfigTopics() << "velumat/keller/probe/t1";
    if (owner)
        filters << "velumat/keller/output/+/set"
                << "velumat/keller/automatic/set"
                << "velumat/keller/timecontrol/set"
                << "homeassistant/status" << deviceTopic << "velumat/keller/ping/t1";
    QStringList lines;
    for (const QString& filter : filters)
        lines << at(t, QStringLiteral("unsubscribe ") + filter);
    return lines;
}

// What a publishing of every output's next moments at t for node keller publishes; payloads
// by topic path ("output/3/next_start"), empty where not given.
QStringList moments(qint64 t, const QMap<QString, QString>& payloads = {},
                    const QString& node = QStringLiteral("keller"))
{
    QStringList lines;
    for (int n = 1; n <= 8; ++n)
        for (const char* moment : {"next_start", "next_end"}) {
            const QString path = QStringLiteral("output/%1/%2").arg(n).arg(moment);
            lines << at(t, QStringLiteral("publish velumat/%1/%2 %3 retained")
                               .arg(node, path, payloads.value(path)));
        }
    return lines;
}

// What emptying node at t publishes: its device message and the switches' own discovery
// messages of earlier versions, its states and next moments, its status and its claim, all as
// empty retained messages.
QStringList emptied(qint64 t, const QString& node)
{
    QStringList lines{at(
        t, QStringLiteral("publish homeassistant/device/velumat_%1/config  retained").arg(node))};
    for (const QString& topic : entityConfigTopics(node))
        lines << at(t, QStringLiteral("publish %1  retained").arg(topic));
    QStringList paths;
    for (int n = 1; n <= 8; ++n)
        paths << QStringLiteral("output/%1").arg(n);
    paths << QStringLiteral("automatic") << QStringLiteral("timecontrol");
    for (const QString& path : paths)
        lines << at(t, QStringLiteral("publish velumat/%1/%2  retained").arg(node, path));
    lines << moments(t, {}, node);
    for (const char* path : {"status", "instance"})
        lines << at(t, QStringLiteral("publish velumat/%1/%2  retained").arg(node, path));
    return lines;
}

// From the look at t to the claim: nothing is kept for the node, so the program claims it.
QStringList lookAndClaim(qint64 t)
{
    return QStringList{at(t, lookLine)} + probing(t) +
           QStringList{at(t, QStringLiteral("disconnect")), at(t, connectLine)} + probing(t, true) +
           QStringList{claimLine(t)};
}

// The owner's subscriptions at t, once it has claimed node keller.
QStringList subscribed(qint64 t)
{
    return {
        at(t, QStringLiteral("subscribe velumat/keller/output/+/set")),
        at(t, QStringLiteral("subscribe velumat/keller/automatic/set")),
        at(t, QStringLiteral("subscribe velumat/keller/timecontrol/set")),
        at(t, QStringLiteral("subscribe homeassistant/status")),
        at(t, QStringLiteral("subscribe ") + deviceTopic),
        at(t, QStringLiteral("subscribe velumat/keller/ping/t1")),
    };
}

// The device message at t (shortened) and the probe that shows whether the broker took it; or
// without discovery the device message emptied.
QStringList deviceLines(qint64 t, bool discovery = true)
{
    if (!discovery)
        return {at(t, QStringLiteral("publish %1  retained").arg(deviceTopic))};
    return {at(t, QStringLiteral("publish %1 {json} retained").arg(deviceTopic)),
            at(t, QStringLiteral("publish velumat/keller/probe/t1 settle"))};
}

// What the owner of node keller says at t with output 3 and the time control on.
QStringList said(qint64 t, bool discovery = true)
{
    QStringList lines = deviceLines(t, discovery);
    for (int n = 1; n <= 8; ++n)
        lines << at(t, QStringLiteral("publish velumat/keller/output/%1 %2 retained")
                           .arg(n)
                           .arg(n == 3 ? "ON" : "OFF"));
    lines << at(t, QStringLiteral("publish velumat/keller/automatic OFF retained"))
          << at(t, QStringLiteral("publish velumat/keller/timecontrol ON retained")) << moments(t)
          << at(t, QStringLiteral("publish velumat/keller/status online retained"));
    return lines;
}

// What a connect at time t publishes for node keller with output 3 and the time control on.
QStringList everything(qint64 t, bool discovery = true)
{
    return subscribed(t) + said(t, discovery);
}

// The payload of the device message last published.
QByteArray devicePayload(const EventLog& log)
{
    const QString prefix = QStringLiteral(" publish %1 ").arg(deviceTopic);
    const QStringList lines = log.filtered(prefix);
    if (lines.isEmpty())
        return {};
    QString line = lines.last();
    line = line.mid(line.indexOf(prefix) + prefix.size());
    line.chop(int(qstrlen(" retained")));
    return line.toUtf8();
}

// The device message last published, parsed; empty where there is none or it is no JSON
// object.
QJsonObject publishedDevice(const EventLog& log)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(devicePayload(log), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << error.errorString();
    return document.object();
}

// A selected row of the time switch for output, its moments given in ISO form.
RemoteTarget::NextMoments row(int output, const QString& start, const QString& end = {})
{
    const auto moment = [](const QString& text) -> std::optional<QDateTime> {
        if (text.isEmpty())
            return std::nullopt;
        return QDateTime::fromString(text, Qt::ISODate);
    };
    return {output, moment(start), moment(end)};
}

// Connected at t=0 and owner of the node, output 3 and the time control on, the log cleared.
void connectRig(Rig& rig, const RemoteSettings& settings = keller())
{
    rig.target.outputs[2] = true;
    rig.target.timeControlOn = true;
    rig.remote.apply(settings);
    rig.link.takeFreeNode();
    rig.log.clear();
    rig.complaints.clear();
}

} // namespace

void TestRemoteControl::connectPublishesEverythingRetained()
{
    Rig rig;
    QSignalSpy status(&rig.remote, &RemoteControl::statusChanged);
    rig.target.outputs[2] = true;
    rig.target.timeControlOn = true;
    QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Off);
    rig.remote.apply(keller());
    QCOMPARE(rig.remote.statusText(), QStringLiteral("verbinde mit broker.lan:1883 …"));
    QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Connecting);
    rig.engine.advance(250);
    rig.link.takeFreeNode();
    QCOMPARE(rig.remote.statusText(), QStringLiteral("verbunden"));
    QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Connected);
    QCOMPARE(status.size(), 2);
    QCOMPARE(shortened(rig.log.lines()),
             QStringList{at(0, lookLine)} + lookAndClaim(250).mid(1) + everything(250));
}

void TestRemoteControl::deviceMessage_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QList<int>>("timed");
    QTest::addColumn<QJsonObject>("device");
    QTest::addColumn<QJsonObject>("changed");

    const auto switchComponent = [](const QString& key, const QString& name, const QString& path) {
        return QJsonObject{{"p", "switch"},
                           {"name", name},
                           {"uniq_id", "velumat_keller_" + key},
                           {"cmd_t", "velumat/keller/" + path + "/set"},
                           {"stat_t", "velumat/keller/" + path},
                           {"pl_on", "ON"},
                           {"pl_off", "OFF"}};
    };
    QJsonObject switches;
    for (int n = 1; n <= 8; ++n)
        switches.insert(QStringLiteral("output%1").arg(n),
                        switchComponent(QStringLiteral("output%1").arg(n),
                                        QStringLiteral("Anschluss %1").arg(n),
                                        QStringLiteral("output/%1").arg(n)));
    switches.insert("automatic",
                    switchComponent("automatic", "Automatischesteuerung", "automatic"));
    switches.insert("timecontrol", switchComponent("timecontrol", "Zeitsteuerung", "timecontrol"));
    const QJsonObject device{{"ids", QJsonArray{"velumat_keller"}},
                             {"name", "Velumat keller"},
                             {"mf", "Velumat"},
                             {"mdl", "Velumat"},
                             {"sw", "1.4.2"}};
    const QJsonObject origin{{"name", "Velumat"}, {"sw", "1.4.2"}};

    QTest::newRow("no names, no address, no selected row")
        << QStringList(8) << QString() << QList<int>() << device << switches;

    QJsonObject named = switches;
    named.insert("output2", switchComponent("output2", "Pumpe", "output/2"));
    const auto sensor = [&named](int output, const QString& moment, const QString& name) {
        const QString key = QStringLiteral("output%1_%2").arg(output).arg(moment);
        named.insert(
            key,
            QJsonObject{
                {"p", "sensor"},
                {"dev_cla", "timestamp"},
                {"name", name},
                {"uniq_id", "velumat_keller_" + key},
                {"stat_t", QStringLiteral("velumat/keller/output/%1/%2").arg(output).arg(moment)}});
    };
    sensor(2, "next_start", "Pumpe nächster Start");
    sensor(2, "next_end", "Pumpe nächstes Ende");
    sensor(7, "next_start", "Anschluss 7 nächster Start");
    sensor(7, "next_end", "Anschluss 7 nächstes Ende");
    QJsonObject addressed = device;
    addressed.insert("hw", "hid:ABCDE");
    QStringList names(8);
    names[1] = QStringLiteral("Pumpe");
    QTest::newRow("output 2 named, a board, rows of outputs 2 and 7 selected")
        << names << "hid:ABCDE" << QList<int>{7, 2} << addressed << named;
}

// One retained message makes node keller one device in Home Assistant: the device, the
// program as its origin, the node's status as availability, and its switches and sensors. The
// switches' unique ids are those that versions before gave them, so that what hangs on them
// in Home Assistant stays.
void TestRemoteControl::deviceMessage()
{
    QFETCH(QStringList, names);
    QFETCH(QString, address);
    QFETCH(QList<int>, timed);
    QFETCH(QJsonObject, device);
    QFETCH(QJsonObject, changed);
    Rig rig;
    for (int n = 0; n < 8; ++n)
        rig.target.names.at(std::size_t(n)) = names.at(n);
    rig.target.address = address;
    for (const int output : timed)
        rig.target.moments << RemoteTarget::NextMoments{output, std::nullopt, std::nullopt};
    rig.remote.apply(keller());
    rig.link.takeFreeNode();
    const QJsonObject expected{
        {"dev", device},
        {"o", QJsonObject{{"name", "Velumat"}, {"sw", "1.4.2"}}},
        {"avty_t", "velumat/keller/status"},
        {"cmps", changed},
    };
    QCOMPARE(QJsonDocument(publishedDevice(rig.log)).toJson(), QJsonDocument(expected).toJson());
}

void TestRemoteControl::outputNamesAreKeptWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes and a backslash") << QStringLiteral(R"(Licht "Flur" \ hinten)");
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Straßenlaterne Süd ☀ Ελλάδα");
    QTest::newRow("200 characters") << QString(199, u'ä') + u'Z';
    QTest::newRow("a line break and a tab") << QStringLiteral("oben\nunten\tEnde");
    QTest::newRow("braces as in JSON") << QStringLiteral(R"({"p":"light"})");
}

// Whatever the user named an output, the device message is valid JSON that keeps the name as
// it is, and no id changes with it.
void TestRemoteControl::outputNamesAreKeptWhole()
{
    QFETCH(QString, name);
    Rig rig;
    rig.target.names[4] = name;
    rig.target.moments << RemoteTarget::NextMoments{5, std::nullopt, std::nullopt};
    rig.remote.apply(keller());
    rig.link.takeFreeNode();
    const QJsonObject components = publishedDevice(rig.log).value("cmps").toObject();
    QCOMPARE(components.size(), 12);
    const QJsonObject output5 = components.value("output5").toObject();
    QCOMPARE(output5.value("name").toString(), name);
    QCOMPARE(output5.value("uniq_id").toString(), QStringLiteral("velumat_keller_output5"));
    QCOMPARE(output5.value("cmd_t").toString(), QStringLiteral("velumat/keller/output/5/set"));
    const QJsonObject start = components.value("output5_next_start").toObject();
    QCOMPARE(start.value("name").toString(), name + QStringLiteral(" nächster Start"));
    QCOMPARE(start.value("uniq_id").toString(),
             QStringLiteral("velumat_keller_output5_next_start"));
}

void TestRemoteControl::discoveryOffEmptiesTheDeviceMessage()
{
    Rig rig;
    RemoteSettings settings = keller();
    settings.discovery = false;
    rig.target.outputs[2] = true;
    rig.target.timeControlOn = true;
    rig.remote.apply(settings);
    rig.link.takeFreeNode();
    QCOMPARE(rig.log.lines(), lookAndClaim(0) + everything(0, false));
}

void TestRemoteControl::homeAssistantOnlineRepublishesDiscovery_data()
{
    QTest::addColumn<bool>("discovery");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("retained");
    QTest::addColumn<bool>("republished");
    QTest::newRow("online") << true << QByteArray("online") << false << true;
    QTest::newRow("online kept by the broker: answered at connect already")
        << true << QByteArray("online") << true << false;
    QTest::newRow("offline") << true << QByteArray("offline") << false << false;
    QTest::newRow("Online") << true << QByteArray("Online") << false << false;
    QTest::newRow("online without discovery") << false << QByteArray("online") << false << false;
}

void TestRemoteControl::homeAssistantOnlineRepublishesDiscovery()
{
    QFETCH(bool, discovery);
    QFETCH(QByteArray, payload);
    QFETCH(bool, retained);
    QFETCH(bool, republished);
    Rig rig;
    RemoteSettings settings = keller();
    settings.discovery = discovery;
    connectRig(rig, settings);
    rig.engine.advance(5000);
    rig.link.deliver(QStringLiteral("homeassistant/status"), payload, retained);
    QCOMPARE(shortened(rig.log.lines()), republished ? deviceLines(5000) : QStringList());
    QVERIFY(rig.complaints.isEmpty());
}

void TestRemoteControl::oldConfigsAreMovedIntoTheDeviceMessageOnce_data()
{
    QTest::addColumn<bool>("discovery");
    QTest::newRow("discovery on: moved as Home Assistant asks") << true;
    QTest::newRow("discovery off: only emptied") << false;
}

// An earlier version kept one discovery message per switch on the broker. The connection that
// claims the node sees which (a migration that a lost connection cut short counts too), and
// they are moved into the device message as Home Assistant describes it: each is told to
// migrate, the device message follows, then each is emptied, so that no entity shows twice or
// goes. The next connection finds none and moves nothing.
void TestRemoteControl::oldConfigsAreMovedIntoTheDeviceMessageOnce()
{
    QFETCH(bool, discovery);
    Rig rig;
    RemoteSettings settings = keller();
    settings.discovery = discovery;
    rig.target.outputs[2] = true;
    rig.target.timeControlOn = true;
    rig.remote.apply(settings);
    rig.link.accept();
    rig.link.echoLast();
    rig.link.accept();
    const QStringList kept{entityConfigTopic("output3"), entityConfigTopic("automatic"),
                           entityConfigTopic("output1")};
    rig.link.deliver(kept[0], R"({"name":"Anschluss 3","unique_id":"velumat_keller_output3"})",
                     true);
    rig.link.deliver(kept[1], R"({"migrate_discovery":true})", true);
    rig.link.deliver(kept[2], R"({"name":"Anschluss 1","unique_id":"velumat_keller_output1"})",
                     true);
    rig.log.clear();
    rig.link.echoLast();
    rig.link.echoLast();
    QVERIFY(rig.remote.isConnected());

    QStringList expected = QStringList{claimLine(0)} + subscribed(0);
    if (discovery)
        for (const QString& topic : kept)
            expected << at(
                0, QStringLiteral(R"(publish %1 {"migrate_discovery":true} retained)").arg(topic));
    const QStringList saying = said(0, discovery);
    expected << deviceLines(0, discovery);
    for (const QString& topic : kept)
        expected << at(0, QStringLiteral("publish %1  retained").arg(topic));
    expected << saying.mid(deviceLines(0, discovery).size());
    QCOMPARE(shortened(rig.log.lines()), expected);

    // Home Assistant restarts: only the device message again.
    rig.log.clear();
    rig.link.deliver(QStringLiteral("homeassistant/status"), "online");
    QCOMPARE(shortened(rig.log.lines()), discovery ? deviceLines(0) : QStringList());

    rig.link.fail(QStringLiteral("Connection lost."));
    rig.log.clear();
    rig.engine.advance(1000);
    rig.link.takeFreeNode();
    QCOMPARE(shortened(rig.log.lines()), lookAndClaim(1000) + everything(1000, discovery));
}

void TestRemoteControl::deviceDroppedByTheBrokerIsToldOnce_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("told");
    QTest::newRow("the broker took it") << QByteArray() << true << false;
    QTest::newRow("the broker dropped it") << QByteArray() << false << true;
    QTest::newRow("the broker dropped it and keeps an older one")
        << QByteArray(R"({"dev":{"ids":["velumat_keller"]}})") << false << true;
}

// A broker drops a message larger than its message_size_limit, or one its access list forbids,
// without a word. The device message comes back before the probe sent after it where the
// broker took it; where it does not, one line says so, once, and the switches work on.
void TestRemoteControl::deviceDroppedByTheBrokerIsToldOnce()
{
    QFETCH(QByteArray, kept);
    QFETCH(bool, back);
    QFETCH(bool, told);
    Rig rig;
    rig.remote.apply(keller());
    rig.link.takeFreeNode();
    const QByteArray device = devicePayload(rig.log);
    rig.complaints.clear();
    const auto answer = [&] {
        if (!kept.isEmpty())
            rig.link.deliver(deviceTopic, kept, true);
        if (back)
            rig.link.deliver(deviceTopic, device);
        rig.link.deliver(QStringLiteral("velumat/keller/probe/t1"), "settle");
    };
    answer();
    const QString line =
        QStringLiteral(
            "velumat: MQTT: der Broker hat die Gerätenachricht für Home Assistant nicht angenommen "
            "(%1 "
            "Bytes, retained, an »homeassistant/device/velumat_keller/config«): Home Assistant "
            "findet "
            "das Gerät so nicht, die Schalter bleiben über ihre Topics nutzbar; Abhilfe: "
            "message_size_limit und Zugriffsrechte des Brokers prüfen")
            .arg(device.size());
    QCOMPARE(rig.complaints, told ? QStringList{line} : QStringList());

    // Home Assistant restarts: the device message goes out again, and the same drop is not
    // told again.
    rig.link.deliver(QStringLiteral("homeassistant/status"), "online");
    answer();
    QCOMPARE(rig.complaints, told ? QStringList{line} : QStringList());
    rig.log.clear();
    rig.link.deliver(QStringLiteral("velumat/keller/output/2/set"), "ON");
    QCOMPARE(rig.log.lines(),
             (QStringList{at(0, "click 2"), at(0, "publish velumat/keller/output/2 ON retained")}));
}

// The device message goes out again when what it says changed: an output's name, the address
// or the set of the time switch's sensors, and not for a moment that moved.
void TestRemoteControl::deviceGoesOutAgainOnlyWhereItChanged()
{
    Rig rig;
    rig.target.moments << row(4, "2026-12-18T22:00:00+01:00");
    connectRig(rig);
    rig.remote.deviceChanged();
    QCOMPARE(rig.log.lines(), QStringList());
    rig.target.names[0] = QStringLiteral("Licht");
    rig.remote.deviceChanged();
    QCOMPARE(shortened(rig.log.lines()), deviceLines(0));
    QCOMPARE(publishedDevice(rig.log)
                 .value("cmps")
                 .toObject()
                 .value("output1")
                 .toObject()
                 .value("name")
                 .toString(),
             QStringLiteral("Licht"));
    rig.log.clear();
    rig.target.address = QStringLiteral("$278");
    rig.remote.deviceChanged();
    QCOMPARE(shortened(rig.log.lines()), deviceLines(0));
    QCOMPARE(publishedDevice(rig.log).value("dev").toObject().value("hw").toString(),
             QStringLiteral("$278"));
    rig.log.clear();
    rig.target.moments = {row(4, "2026-12-19T22:00:00+01:00")};
    rig.remote.nextMomentsChanged();
    QCOMPARE(rig.log.lines(), QStringList{at(0, "publish velumat/keller/output/4/next_start "
                                                "2026-12-19T22:00:00+01:00 retained")});

    // Without discovery nothing describes the device.
    RemoteSettings settings = keller();
    settings.discovery = false;
    rig.remote.apply(settings);
    rig.link.takeFreeNode();
    rig.log.clear();
    rig.target.names[0] = QStringLiteral("Lampe");
    rig.remote.deviceChanged();
    QCOMPARE(rig.log.lines(), QStringList());
}

// Each selected row's next start and end are kept on the broker in ISO form with the offset
// from UTC, a moment that will not come as an empty message; a row no longer selected has them
// emptied, and only a change of the set of rows changes the device message.
void TestRemoteControl::nextMomentsArePublishedRetained()
{
    Rig rig;
    rig.target.moments = {row(3, "2026-12-18T22:00:00+01:00", "2026-12-19T06:30:00+01:00"),
                          row(5, "2026-07-01T08:00:30+02:00")};
    rig.remote.apply(keller());
    rig.link.takeFreeNode();
    QCOMPARE(rig.log.filtered(QStringLiteral("publish velumat/keller/output/")).filter("/next_"),
             moments(0, {{"output/3/next_start", "2026-12-18T22:00:00+01:00"},
                         {"output/3/next_end", "2026-12-19T06:30:00+01:00"},
                         {"output/5/next_start", "2026-07-01T08:00:30+02:00"}}));
    const QJsonObject components = publishedDevice(rig.log).value("cmps").toObject();
    QCOMPARE(components.keys().filter(QStringLiteral("_next_")),
             (QStringList{"output3_next_end", "output3_next_start", "output5_next_end",
                          "output5_next_start"}));

    // Row 3's start moved on: only that goes out.
    rig.log.clear();
    rig.engine.advance(1000);
    rig.target.moments[0].start = QDateTime::fromString("2026-12-19T22:00:00+01:00", Qt::ISODate);
    rig.remote.nextMomentsChanged();
    QCOMPARE(rig.log.lines(), QStringList{at(1000, "publish velumat/keller/output/3/next_start "
                                                   "2026-12-19T22:00:00+01:00 retained")});
    rig.remote.nextMomentsChanged();
    QCOMPARE(rig.log.lines().size(), 1);

    // Row 5 cleared, row 2 selected: row 5's moments are emptied, and the device message has
    // other sensors now.
    rig.log.clear();
    rig.target.moments = {row(2, "2027-01-01T00:00:00+01:00", "2027-01-01T01:00:00+01:00"),
                          rig.target.moments[0]};
    rig.remote.nextMomentsChanged();
    QCOMPARE(shortened(rig.log.lines()),
             (QStringList{at(1000, "publish velumat/keller/output/2/next_start "
                                   "2027-01-01T00:00:00+01:00 retained"),
                          at(1000, "publish velumat/keller/output/2/next_end "
                                   "2027-01-01T01:00:00+01:00 retained"),
                          at(1000, "publish velumat/keller/output/5/next_start  retained")} +
              deviceLines(1000)));
    QCOMPARE(
        publishedDevice(rig.log).value("cmps").toObject().keys().filter(QStringLiteral("_next_")),
        (QStringList{"output2_next_end", "output2_next_start", "output3_next_end",
                     "output3_next_start"}));

    // Nothing goes out without the connection; the next connection says all again.
    rig.link.fail();
    rig.log.clear();
    rig.target.moments = {rig.target.moments[1]};
    rig.remote.nextMomentsChanged();
    QCOMPARE(rig.log.lines(), QStringList());
    rig.engine.advance(1000);
    rig.link.takeFreeNode();
    QCOMPARE(rig.log.filtered(QStringLiteral("publish velumat/keller/output/")).filter("/next_"),
             moments(2000, {{"output/3/next_start", "2026-12-19T22:00:00+01:00"},
                            {"output/3/next_end", "2026-12-19T06:30:00+01:00"}}));
}

void TestRemoteControl::nextMomentTexts_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    const QDate day(2026, 12, 18);
    const auto zone = [](int seconds) { return QTimeZone(seconds); };
    QTest::newRow("an hour east of UTC")
        << QDateTime(day, QTime(22, 0), zone(3600)) << "2026-12-18T22:00:00+01:00";
    QTest::newRow("two hours east of UTC")
        << QDateTime(QDate(2026, 7, 1), QTime(8, 0, 30), zone(7200)) << "2026-07-01T08:00:30+02:00";
    QTest::newRow("UTC") << QDateTime(day, QTime(0, 0), QTimeZone::utc())
                         << "2026-12-18T00:00:00+00:00";
    QTest::newRow("five hours west")
        << QDateTime(day, QTime(7, 5, 9), zone(-5 * 3600)) << "2026-12-18T07:05:09-05:00";
    QTest::newRow("half hours east")
        << QDateTime(day, QTime(23, 59, 59), zone(5 * 3600 + 1800)) << "2026-12-18T23:59:59+05:30";
    QTest::newRow("half hours west")
        << QDateTime(day, QTime(12, 0), zone(-(3 * 3600 + 1800))) << "2026-12-18T12:00:00-03:30";
    QTest::newRow("milliseconds dropped")
        << QDateTime(day, QTime(22, 0, 0, 750), zone(3600)) << "2026-12-18T22:00:00+01:00";
    QTest::newRow("not a moment: empty") << QDateTime() << "";
}

void TestRemoteControl::nextMomentTexts()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    Rig rig;
    rig.target.moments = {{6, moment, std::nullopt}};
    rig.remote.apply(keller());
    rig.link.takeFreeNode();
    QCOMPARE(rig.log.filtered(QStringLiteral("publish velumat/keller/output/6/next_start")),
             QStringList{at(0, QStringLiteral("publish velumat/keller/output/6/next_start %1 "
                                              "retained")
                                   .arg(text))});
    if (!text.isEmpty())
        QCOMPARE(QDateTime::fromString(text, Qt::ISODate), moment.addMSecs(-moment.time().msec()));
}

void TestRemoteControl::changesArePublishedWhileConnected()
{
    Rig rig;
    // Nothing goes out before the connection: the states follow at connect.
    rig.remote.outputChanged(1, true);
    rig.remote.automaticChanged(true);
    rig.remote.apply(keller());
    rig.remote.outputChanged(2, true);
    QCOMPARE(rig.log.lines(), QStringList{at(0, lookLine)});

    rig.link.takeFreeNode();
    rig.log.clear();
    rig.engine.advance(100);
    rig.remote.outputChanged(8, true);
    rig.remote.outputChanged(8, false);
    rig.remote.automaticChanged(true);
    rig.remote.timeControlChanged(true);
    rig.remote.timeControlChanged(false);
    rig.remote.outputChanged(0, true);
    rig.remote.outputChanged(9, true);
    QCOMPARE(rig.log.lines(), (QStringList{
                                  at(100, "publish velumat/keller/output/8 ON retained"),
                                  at(100, "publish velumat/keller/output/8 OFF retained"),
                                  at(100, "publish velumat/keller/automatic ON retained"),
                                  at(100, "publish velumat/keller/timecontrol ON retained"),
                                  at(100, "publish velumat/keller/timecontrol OFF retained"),
                              }));

    rig.link.fail();
    rig.log.clear();
    rig.remote.outputChanged(4, true);
    QCOMPARE(rig.log.lines(), QStringList());
}

void TestRemoteControl::commands_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QByteArray>("payload");
    // Output 3 and the time control are on.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("complaint");
    const QString output1 = QStringLiteral("velumat/keller/output/1/set");
    const QString output3 = QStringLiteral("velumat/keller/output/3/set");
    const QString automatic = QStringLiteral("velumat/keller/automatic/set");
    const QString timeControl = QStringLiteral("velumat/keller/timecontrol/set");
    const auto outputComplaint = [](const QString& topic, const QString& payload) {
        return QStringLiteral("velumat: MQTT-Befehl an »%1« ignoriert: »%2« ist kein Befehl; "
                              "erlaubt sind ON, OFF und TOGGLE")
            .arg(topic, payload);
    };
    const auto modeComplaint = [](const QString& topic, const QString& payload) {
        return QStringLiteral("velumat: MQTT-Befehl an »%1« ignoriert: »%2« ist kein Befehl; "
                              "erlaubt sind ON und OFF")
            .arg(topic, payload);
    };
    const auto unknownOutput = [](const QString& number) {
        return QStringLiteral("velumat: MQTT-Befehl an »velumat/keller/output/%1/set« "
                              "ignoriert: einen Anschluss »%1« gibt es nicht (1 bis 8)")
            .arg(number);
    };
    const QStringList nothing;

    QTest::newRow("ON on an output that is off")
        << output1 << QByteArray("ON")
        << QStringList{"click 1", "publish velumat/keller/output/1 ON retained"} << "";
    QTest::newRow("ON on an output that is on does nothing")
        << output3 << QByteArray("ON") << nothing << "";
    QTest::newRow("OFF on an output that is on")
        << output3 << QByteArray("OFF")
        << QStringList{"click 3", "publish velumat/keller/output/3 OFF retained"} << "";
    QTest::newRow("OFF on an output that is off does nothing")
        << output1 << QByteArray("OFF") << nothing << "";
    QTest::newRow("TOGGLE on an output that is off")
        << output1 << QByteArray("TOGGLE")
        << QStringList{"click 1", "publish velumat/keller/output/1 ON retained"} << "";
    QTest::newRow("TOGGLE on an output that is on")
        << output3 << QByteArray("TOGGLE")
        << QStringList{"click 3", "publish velumat/keller/output/3 OFF retained"} << "";
    QTest::newRow("the last output")
        << "velumat/keller/output/8/set" << QByteArray("TOGGLE")
        << QStringList{"click 8", "publish velumat/keller/output/8 ON retained"} << "";
    QTest::newRow("on in lower case")
        << output1 << QByteArray("on") << nothing << outputComplaint(output1, "on");
    QTest::newRow("Toggle") << output1 << QByteArray("Toggle") << nothing
                            << outputComplaint(output1, "Toggle");
    QTest::newRow("ON with a trailing blank")
        << output1 << QByteArray("ON ") << nothing << outputComplaint(output1, "ON ");
    QTest::newRow("empty payload")
        << output1 << QByteArray() << nothing << outputComplaint(output1, "");
    QTest::newRow("1 as in other systems")
        << output1 << QByteArray("1") << nothing << outputComplaint(output1, "1");
    QTest::newRow("line break and escape sequence shown, not passed on")
        << output1 << QByteArray("ON\n\x1b[2J") << nothing
        << outputComplaint(output1, "ON\\x0a\\x1b[2J");
    QTest::newRow("long payload cut")
        << output1 << QByteArray(100, 'A') << nothing
        << outputComplaint(output1, QString(64, u'A') + QStringLiteral("…"));
    QTest::newRow("output 9") << "velumat/keller/output/9/set" << QByteArray("ON") << nothing
                              << unknownOutput("9");
    QTest::newRow("output 0") << "velumat/keller/output/0/set" << QByteArray("ON") << nothing
                              << unknownOutput("0");
    QTest::newRow("output 03") << "velumat/keller/output/03/set" << QByteArray("ON") << nothing
                               << unknownOutput("03");
    QTest::newRow("output eins") << "velumat/keller/output/eins/set" << QByteArray("ON") << nothing
                                 << unknownOutput("eins");
    QTest::newRow("automatic ON") << automatic << QByteArray("ON")
                                  << QStringList{"automatic on",
                                                 "publish velumat/keller/automatic ON retained"}
                                  << "";
    QTest::newRow("automatic OFF while off does nothing")
        << automatic << QByteArray("OFF") << nothing << "";
    QTest::newRow("automatic TOGGLE")
        << automatic << QByteArray("TOGGLE") << nothing << modeComplaint(automatic, "TOGGLE");
    QTest::newRow("automatic off in lower case")
        << automatic << QByteArray("off") << nothing << modeComplaint(automatic, "off");
    QTest::newRow("time control OFF")
        << timeControl << QByteArray("OFF")
        << QStringList{"time control off", "publish velumat/keller/timecontrol OFF retained"} << "";
    QTest::newRow("time control ON while on does nothing")
        << timeControl << QByteArray("ON") << nothing << "";
    QTest::newRow("time control empty")
        << timeControl << QByteArray() << nothing << modeComplaint(timeControl, "");
    QTest::newRow("a state topic is no command")
        << "velumat/keller/output/1" << QByteArray("ON") << nothing << "";
}

void TestRemoteControl::commands()
{
    QFETCH(QString, topic);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, actions);
    QFETCH(QString, complaint);
    Rig rig;
    connectRig(rig);
    rig.engine.advance(40);
    rig.link.deliver(topic, payload);
    QStringList expected;
    for (const QString& action : actions)
        expected << at(40, action);
    QCOMPARE(rig.log.lines(), expected);
    QCOMPARE(rig.complaints, complaint.isEmpty() ? QStringList() : QStringList{complaint});
}

// A client that sends the same bad command every second leaves one line, then a count once a
// minute; a bad command of another kind is told at once, after the count so far, and the end
// of the connection tells the last count.
void TestRemoteControl::repeatedBadCommandIsToldOnceThenCounted()
{
    Rig rig;
    connectRig(rig);
    const QString output3 = QStringLiteral("velumat/keller/output/3/set");
    const QString maybe = QStringLiteral("velumat: MQTT-Befehl an »velumat/keller/output/3/set« "
                                         "ignoriert: »MAYBE« ist kein Befehl; erlaubt sind ON, "
                                         "OFF und TOGGLE");
    const auto repeated = [&maybe](int times) {
        return maybe + QStringLiteral(" (%1 mal wiederholt)").arg(times);
    };
    rig.link.deliver(output3, "MAYBE");
    QCOMPARE(rig.complaints, QStringList{maybe});
    for (int second = 1; second < 60; ++second) {
        rig.engine.advance(1000);
        rig.link.deliver(output3, "MAYBE");
    }
    QCOMPARE(rig.complaints, QStringList{maybe});
    rig.engine.advance(1000);
    QCOMPARE(rig.complaints, (QStringList{maybe, repeated(59)}));
    for (int second = 60; second < 150; ++second) {
        rig.link.deliver(output3, "MAYBE");
        rig.engine.advance(1000);
    }
    QCOMPARE(rig.complaints, (QStringList{maybe, repeated(59), repeated(60)}));

    const QString other = QStringLiteral("velumat: MQTT-Befehl an »velumat/keller/output/4/set« "
                                         "ignoriert: »MAYBE« ist kein Befehl; erlaubt sind ON, "
                                         "OFF und TOGGLE");
    rig.link.deliver(QStringLiteral("velumat/keller/output/4/set"), "MAYBE");
    QCOMPARE(rig.complaints, (QStringList{maybe, repeated(59), repeated(60), repeated(30), other}));
    rig.link.deliver(output3, "MAYBE");
    rig.link.fail();
    QCOMPARE(rig.complaints,
             (QStringList{maybe, repeated(59), repeated(60), repeated(30), other, repeated(1),
                          "velumat: MQTT: getrennt, neuer Versuch in 1 s (Connection refused)"}));
    QCOMPARE(rig.log.lines().filter(QStringLiteral("click")), QStringList());
}

// Two clients with bad commands of two kinds, by turns, leave one line each and then their
// counts. A kind that did not come for a whole minute is forgotten: when it comes back, it is
// told whole, as the start of a new story.
void TestRemoteControl::repeatsAreCountedPerKindAndForgottenAfterAQuietMinute()
{
    Rig rig;
    connectRig(rig);
    const QString automatic = QStringLiteral("velumat/keller/automatic/set");
    const QString unknown = QStringLiteral("velumat/keller/output/9/set");
    for (int turn = 0; turn < 3; ++turn) {
        rig.link.deliver(automatic, "TOGGLE");
        rig.link.deliver(unknown, "ON");
    }
    const QString toggle = QStringLiteral("velumat: MQTT-Befehl an »%1« ignoriert: »TOGGLE« ist "
                                          "kein Befehl; erlaubt sind ON und OFF")
                               .arg(automatic);
    const QString nine = QStringLiteral("velumat: MQTT-Befehl an »%1« ignoriert: einen "
                                        "Anschluss »9« gibt es nicht (1 bis 8)")
                             .arg(unknown);
    QCOMPARE(rig.complaints, (QStringList{toggle, nine}));
    rig.engine.advance(60000);
    const QStringList counted{toggle, nine, toggle + " (2 mal wiederholt)",
                              nine + " (2 mal wiederholt)"};
    QCOMPARE(rig.complaints, counted);
    rig.engine.advance(30000);
    rig.link.deliver(automatic, "TOGGLE");
    rig.engine.advance(30000);
    QCOMPARE(rig.complaints, counted + QStringList{toggle + " (1 mal wiederholt)"});
    // Output 9 was quiet for the last minute, TOGGLE for the minute after.
    rig.engine.advance(60000);
    rig.link.deliver(unknown, "ON");
    rig.link.deliver(automatic, "TOGGLE");
    QCOMPARE(rig.complaints, (counted + QStringList{toggle + " (1 mal wiederholt)", nine, toggle}));
}

// A command the broker kept from earlier is never carried out, and standard error says so, as
// for any command that is not carried out: once for each topic, the other payloads counted.
void TestRemoteControl::retainedCommandsAreNeverActedOn()
{
    Rig rig;
    connectRig(rig);
    QStringList topics;
    for (const char* suffix :
         {"output/1/set", "output/3/set", "automatic/set", "timecontrol/set", "output/9/set"})
        topics << QStringLiteral("velumat/keller/") + QLatin1String(suffix);
    QStringList expected;
    for (const QString& topic : topics) {
        for (const char* payload : {"ON", "OFF", "TOGGLE", "bad", ""})
            rig.link.deliver(topic, payload, true);
        const QString line = QStringLiteral("velumat: MQTT-Befehl an »%1« ignoriert: vom Broker "
                                            "aufbewahrt (retained); ein aufbewahrter Befehl wird "
                                            "nie ausgeführt")
                                 .arg(topic);
        expected << line << line + QStringLiteral(" (4 mal wiederholt)");
    }
    QCOMPARE(rig.log.lines(), QStringList());
    QCOMPARE(rig.complaints, expected.mid(0, expected.size() - 1));
    QCOMPARE(rig.target.outputs, (std::array<bool, 8>{false, false, true}));
    rig.remote.stop();
    QCOMPARE(rig.complaints, expected);
}

void TestRemoteControl::failingClickIsReportedAtTheBoundary()
{
    Rig rig;
    connectRig(rig);
    rig.target.failClicks = true;
    rig.link.deliver(QStringLiteral("velumat/keller/output/1/set"), "ON");
    QCoreApplication::sendPostedEvents();
    rig.target.failClicks = false;
    rig.link.deliver(QStringLiteral("velumat/keller/output/2/set"), "ON");
    QCOMPARE(rig.log.lines(), (QStringList{
                                  at(0, "click 1"),
                                  at(0, "error Velumat: Privilegierte Anweisung."),
                                  at(0, "click 2"),
                                  at(0, "publish velumat/keller/output/2 ON retained"),
                              }));
}

void TestRemoteControl::reconnectPauseDoublesToAMinute()
{
    Rig rig;
    QStringList statuses;
    connect(&rig.remote, &RemoteControl::statusChanged,
            [&statuses](const QString& text) { statuses << text; });
    rig.remote.apply(keller());
    // The broker is away: every attempt fails at once.
    QList<qint64> attempts;
    while (rig.engine.now() < 250000) {
        if (rig.link.isAttempting()) {
            attempts << rig.engine.now();
            rig.link.fail();
        }
        if (!rig.engine.fireNext(250000))
            break;
    }
    QCOMPARE(attempts,
             (QList<qint64>{0, 1000, 3000, 7000, 15000, 31000, 63000, 123000, 183000, 243000}));
    QCOMPARE(statuses.mid(0, 4), (QStringList{
                                     "verbinde mit broker.lan:1883 …",
                                     "getrennt, neuer Versuch in 1 s",
                                     "verbinde mit broker.lan:1883 …",
                                     "getrennt, neuer Versuch in 2 s",
                                 }));
    QCOMPARE(statuses.filter(QStringLiteral("getrennt")),
             (QStringList{"getrennt, neuer Versuch in 1 s", "getrennt, neuer Versuch in 2 s",
                          "getrennt, neuer Versuch in 4 s", "getrennt, neuer Versuch in 8 s",
                          "getrennt, neuer Versuch in 16 s", "getrennt, neuer Versuch in 32 s",
                          "getrennt, neuer Versuch in 60 s", "getrennt, neuer Versuch in 60 s",
                          "getrennt, neuer Versuch in 60 s", "getrennt, neuer Versuch in 60 s"}));
    QCOMPARE(rig.remote.statusDetail(), QStringLiteral("Connection refused"));

    // A connection that lasts resets the pause.
    rig.engine.advance(60000);
    QVERIFY(rig.link.isAttempting());
    rig.link.takeFreeNode();
    QCOMPARE(rig.remote.statusText(), QStringLiteral("verbunden"));
    QCOMPARE(rig.remote.statusDetail(), QString());
    rig.engine.advance(30000);
    rig.link.fail(QStringLiteral("Connection lost."));
    QCOMPARE(rig.remote.statusText(), QStringLiteral("getrennt, neuer Versuch in 1 s"));
    QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Failing);
    const qint64 lostAt = rig.engine.now();
    rig.log.clear();
    rig.engine.advance(999);
    QCOMPARE(rig.log.lines(), QStringList());
    rig.engine.advance(1);
    QCOMPARE(rig.log.lines(), QStringList{at(lostAt + 1000, lookLine)});
}

void TestRemoteControl::pauseGoesOnGrowingWhenTheBrokerClosesAtOnce_data()
{
    QTest::addColumn<QString>("closedIn");
    QTest::addColumn<qint64>("lastedMs");
    QTest::addColumn<QStringList>("pauses");
    QTest::newRow("the look") << "look" << qint64(0)
                              << QStringList{"1 s", "2 s", "4 s", "8 s", "16 s", "32 s", "60 s"};
    QTest::newRow("the claim") << "claim" << qint64(0)
                               << QStringList{"1 s", "2 s", "4 s", "8 s", "16 s", "32 s", "60 s"};
    QTest::newRow("after connecting")
        << "connected" << qint64(0)
        << QStringList{"1 s", "2 s", "4 s", "8 s", "16 s", "32 s", "60 s"};
    QTest::newRow("after 29.999 s")
        << "connected" << qint64(29999)
        << QStringList{"1 s", "2 s", "4 s", "8 s", "16 s", "32 s", "60 s"};
    QTest::newRow("after 30 s: the broker took it")
        << "connected" << qint64(30000)
        << QStringList{"1 s", "1 s", "1 s", "1 s", "1 s", "1 s", "1 s"};
}

// A broker that takes the connection and closes it soon after (another client with the same
// id, a limit of connections) is not asked every second: only a connection that lasted brings
// the pause back to its start.
void TestRemoteControl::pauseGoesOnGrowingWhenTheBrokerClosesAtOnce()
{
    QFETCH(QString, closedIn);
    QFETCH(qint64, lastedMs);
    QFETCH(QStringList, pauses);
    Rig rig;
    rig.remote.apply(keller());
    QStringList seen;
    for (int attempt = 0; attempt < pauses.size(); ++attempt) {
        QVERIFY(rig.link.isAttempting());
        rig.link.accept();
        if (closedIn != QLatin1String("look")) {
            rig.link.echoLast();
            rig.link.accept();
        }
        if (closedIn == QLatin1String("connected")) {
            rig.link.echoLast();
            rig.link.echoLast();
            QVERIFY(rig.remote.isConnected());
        }
        rig.engine.advance(lastedMs);
        rig.link.fail(QStringLiteral("Connection lost."));
        seen << rig.remote.statusText().section(QStringLiteral(" in "), 1);
        rig.engine.advance(60000);
    }
    QCOMPARE(seen, pauses);
}

void TestRemoteControl::everyConnectRepublishesEverything()
{
    Rig rig;
    connectRig(rig);
    rig.engine.advance(10000);
    // Lost, and the broker restarted without what it had kept.
    rig.link.fail(QStringLiteral("Connection lost."));
    rig.engine.advance(1000);
    rig.link.takeFreeNode();
    QCOMPARE(shortened(rig.log.lines()), lookAndClaim(11000) + everything(11000));
}

void TestRemoteControl::tlsFailureIsRetriedWithItsReason()
{
    Rig rig;
    RemoteSettings settings = keller();
    settings.tls = true;
    settings.caFile = QStringLiteral("/etc/velumat/ca.crt");
    rig.remote.apply(settings);
    QCOMPARE(rig.link.lastOptions.port, 8883);
    rig.link.failTls(QStringLiteral("das Zertifikat des Brokers gilt nicht für »broker.lan«"));
    QCOMPARE(rig.remote.statusText(),
             QStringLiteral("TLS-Prüfung fehlgeschlagen (das Zertifikat des Brokers gilt nicht "
                            "für »broker.lan«), neuer Versuch in 1 s"));
    rig.engine.advance(1000);
    QCOMPARE(rig.log.lines(),
             (QStringList{at(0, "connect broker.lan:8883 id=velumat_keller_t1_look user= "
                                "password=no tls=/etc/velumat/ca.crt will=none"),
                          at(1000, "connect broker.lan:8883 id=velumat_keller_t1_look user= "
                                   "password=no tls=/etc/velumat/ca.crt will=none")}));
}

void TestRemoteControl::refusedLoginIsNotRetried()
{
    Rig rig;
    rig.remote.apply(keller());
    rig.link.refuseLogin();
    QCOMPARE(rig.remote.statusText(), QStringLiteral("Anmeldung abgelehnt"));
    QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Refused);
    rig.engine.advance(3600000);
    QCOMPARE(rig.log.lines(), QStringList{at(0, lookLine)});
    // O.K. in the window tries again, even with the same settings.
    rig.remote.apply(keller());
    QCOMPARE(rig.log.lines(), (QStringList{at(0, lookLine), at(3600000, lookLine)}));
}

void TestRemoteControl::orderlyStopSendsTheLastStatesThenOffline()
{
    Rig rig;
    connectRig(rig);
    rig.engine.advance(500);
    // The program's exit clear switches the outputs off, then the program ends.
    rig.target.clickOutput(3);
    rig.remote.stop();
    QCOMPARE(rig.remote.statusText(), QStringLiteral("nicht verwendet"));
    QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Off);
    QStringList expected{at(500, "click 3"),
                         at(500, "publish velumat/keller/output/3 OFF retained")};
    // Nothing more comes from the broker that could meet a closed connection.
    expected << quieted(500, true);
    for (int n = 1; n <= 8; ++n)
        expected << at(500, QStringLiteral("publish velumat/keller/output/%1 OFF retained").arg(n));
    expected << at(500, "publish velumat/keller/automatic OFF retained")
             << at(500, "publish velumat/keller/timecontrol ON retained") << moments(500)
             << at(500, "publish velumat/keller/status offline retained")
             << at(500, "publish velumat/keller/instance  retained") << at(500, "disconnect");
    QCOMPARE(rig.log.lines(), expected);

    // Nothing after the end: no retry, no publishing.
    rig.log.clear();
    rig.remote.outputChanged(1, true);
    rig.link.fail();
    rig.engine.advance(120000);
    QCOMPARE(rig.log.lines(), QStringList());
}

void TestRemoteControl::applyingTheSameSettingsKeepsTheConnection()
{
    Rig rig;
    connectRig(rig);
    rig.remote.apply(keller());
    QCOMPARE(rig.log.lines(), QStringList());
    // Also while it waits to try again: the pause is kept.
    rig.link.fail();
    rig.remote.apply(keller());
    rig.engine.advance(1000);
    QCOMPARE(rig.log.lines(), QStringList{at(1000, lookLine)});
}

// A node given up for another is emptied while this program still owns it: the discovery
// configs first, so that Home Assistant removes the switches, then their states, the status and
// the claim.
void TestRemoteControl::applyingAnotherNodeEmptiesTheOldOne()
{
    Rig rig;
    connectRig(rig);
    QCOMPARE(rig.remote.publishedNode(), QStringLiteral("keller"));
    QSignalSpy published(&rig.remote, &RemoteControl::publishedNodeChanged);
    RemoteSettings garage = keller();
    garage.node = QStringLiteral("garage");
    rig.remote.apply(garage);
    QCOMPARE(rig.log.lines(),
             quieted(0, true) + emptied(0, QStringLiteral("keller"))
                 << at(0, "disconnect")
                 << at(0, "connect broker.lan:1883 id=velumat_garage_t1_look user= password=no "
                          "tls=none will=none"));
    QCOMPARE(rig.remote.publishedNode(), QString());
    rig.link.takeFreeNode();
    QCOMPARE(rig.remote.publishedNode(), QStringLiteral("garage"));
    QCOMPARE(published.size(), 2);
}

void TestRemoteControl::oldNodeIsEmptiedOnceTheNewOneIsOwned_data()
{
    QTest::addColumn<QByteArray>("instance");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("nothing kept") << QByteArray() << QByteArray() << true;
    QTest::newRow("left by an orderly end") << QByteArray() << QByteArray("offline") << true;
    QTest::newRow("left by a killed run: its claim and its will")
        << QByteArray(R"({"host":"werkstatt","pid":4000,"token":"t0"})") << QByteArray("offline")
        << true;
    QTest::newRow("another program has it now") << otherClaim << QByteArray("online") << false;
}

// The node of an earlier run (a start with another node, or a change while the broker was
// away) is emptied once this program owns its new node, unless another program uses it now.
void TestRemoteControl::oldNodeIsEmptiedOnceTheNewOneIsOwned()
{
    QFETCH(QByteArray, instance);
    QFETCH(QByteArray, status);
    QFETCH(bool, cleared);
    Rig rig;
    rig.remote.setPublishedNode(QStringLiteral("keller"));
    RemoteSettings garage = keller();
    garage.node = QStringLiteral("garage");
    rig.remote.apply(garage);
    rig.link.accept();
    rig.link.echoLast();
    rig.log.clear();
    // The claiming connection also asks what the broker keeps for the old node.
    rig.link.accept();
    QStringList subscriptions{
        at(0, "subscribe velumat/garage/instance"), at(0, "subscribe velumat/garage/status"),
        at(0, "subscribe velumat/keller/instance"), at(0, "subscribe velumat/keller/status")};
    for (const QString& topic : entityConfigTopics(QStringLiteral("garage")))
        subscriptions << at(0, QStringLiteral("subscribe ") + topic);
    subscriptions << at(0, "subscribe velumat/garage/probe/t1")
                  << at(0, "publish velumat/garage/probe/t1 ");
    QCOMPARE(rig.log.lines(), subscriptions);
    if (!instance.isEmpty())
        rig.link.deliver(instanceTopic, instance, true);
    if (!status.isEmpty())
        rig.link.deliver(statusTopic, status, true);
    rig.link.echoLast();
    rig.link.echoLast();
    QVERIFY(rig.remote.isConnected());
    QCOMPARE(rig.log.lines().filter(QStringLiteral("keller")).filter(QStringLiteral("publish")),
             cleared ? emptied(0, QStringLiteral("keller")) : QStringList());
    QCOMPARE(rig.remote.publishedNode(), QStringLiteral("garage"));
}

void TestRemoteControl::whoHoldsTheNode_data()
{
    QTest::addColumn<QByteArray>("instance");
    QTest::addColumn<QByteArray>("status");
    // Empty where the node is free and claimed.
    QTest::addColumn<QString>("holder");
    // Where the holder is asked whether it is there; empty where it cannot be asked.
    QTest::addColumn<QString>("ping");
    const QString other = QStringLiteral("Velumat auf »keller-pc« (Prozess 77)");
    const QString otherPing = QStringLiteral("velumat/keller/ping/t2");
    QTest::newRow("nothing kept") << QByteArray() << QByteArray() << ""
                                  << "";
    QTest::newRow("another program, online")
        << otherClaim << QByteArray("online") << other << otherPing;
    QTest::newRow("another program that has not said online yet")
        << otherClaim << QByteArray() << other << otherPing;
    QTest::newRow("another program whose will was sent")
        << otherClaim << QByteArray("offline") << ""
        << "";
    QTest::newRow("this program's own claim, kept over a lost connection")
        << ownClaim << QByteArray("online") << ""
        << "";
    QTest::newRow("this program's own claim and will") << ownClaim << QByteArray("offline") << ""
                                                       << "";
    QTest::newRow("a status without a claim") << QByteArray() << QByteArray("online") << ""
                                              << "";
    QTest::newRow("a payload that is no claim")
        << QByteArray("besetzt") << QByteArray("online") << "einem unbekannten Programm"
        << "";
    QTest::newRow("a claim naming a host with a line end")
        << QByteArray(R"({"host":"pc\n2","pid":5,"token":"x"})") << QByteArray("online")
        << "Velumat auf »pc\\x0a2« (Prozess 5)"
        << "velumat/keller/ping/x";
    QTest::newRow("a claim whose token is no topic level")
        << QByteArray(R"({"host":"pc","pid":5,"token":"a/#"})") << QByteArray("online")
        << "einem unbekannten Programm"
        << "";
}

// The look at the node decides: a node another program holds is left alone (nothing published
// under it, no will that could say "offline" for the holder, no new attempts), and the status
// and one line on standard error name the holder; a free node is claimed on a connection with
// the will. A claim beside "offline" is preceded by "online", so that no program that looks
// meanwhile takes the claim for one whose program has gone.
void TestRemoteControl::whoHoldsTheNode()
{
    QFETCH(QByteArray, instance);
    QFETCH(QByteArray, status);
    QFETCH(QString, holder);
    QFETCH(QString, ping);
    Rig rig;
    rig.remote.apply(keller());
    rig.link.accept();
    // Connected, and still looking whose the node is.
    QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Connecting);
    answerProbe(rig, instance, status);
    if (holder.isEmpty()) {
        QCOMPARE(rig.log.lines().mid(5), (QStringList{at(0, "disconnect"), at(0, connectLine)}));
        rig.link.accept();
        answerProbe(rig, instance, status);
        QStringList claimed;
        if (status == "offline")
            claimed << at(0, "publish velumat/keller/status online retained");
        claimed << claimLine(0);
        QCOMPARE(rig.log.lines().mid(lookAndClaim(0).size() - 1), claimed);
        rig.link.deliver(instanceTopic, ownClaim);
        QVERIFY(rig.remote.isConnected());
        QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Connected);
        return;
    }
    const QString text =
        QStringLiteral("Knoten »keller« wird schon von %1 verwendet; warte, bis er frei wird")
            .arg(holder);
    QCOMPARE(rig.remote.statusText(), text);
    QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Held);
    QCOMPARE(rig.complaints, QStringList{QStringLiteral("velumat: MQTT: ") + text});
    QStringList expected = QStringList{at(0, lookLine)} + probing(0);
    if (!ping.isEmpty()) {
        expected << at(0, QStringLiteral("publish %1 ").arg(ping));
        // It is there: it says its claim again.
        rig.engine.advance(9999);
        rig.link.deliver(instanceTopic, instance);
    }
    rig.engine.advance(3600000);
    QCOMPARE(rig.log.lines(), expected);
    QVERIFY(rig.remote.isInUse());
    QVERIFY(!rig.remote.isConnected());
}

// A claim kept by a broker over its own restart (the house lost power) outlives its program,
// and no will says "offline" for it. Asked whether it is there, a gone holder gives no answer:
// the node is taken after the limit, and standard error says why. Should the holder turn up
// after all and say its claim, it was there first, and the node goes back to it.
void TestRemoteControl::claimWhoseProgramIsGoneIsTakenOver()
{
    Rig rig;
    rig.remote.apply(keller());
    rig.link.accept();
    answerProbe(rig, otherClaim, "online");
    rig.log.clear();
    rig.complaints.clear();
    rig.engine.advance(9999);
    QCOMPARE(rig.log.lines(), QStringList());
    rig.engine.advance(1);
    QCOMPARE(rig.log.lines(), (QStringList{at(10000, "disconnect"), at(10000, connectLine)}));
    QCOMPARE(rig.complaints,
             QStringList{"velumat: MQTT: Velumat auf »keller-pc« (Prozess 77) antwortet nicht; "
                         "Knoten »keller« wird übernommen"});
    rig.link.accept();
    answerProbe(rig, otherClaim, "online");
    QCOMPARE(rig.log.lines().last(), claimLine(10000));
    rig.link.deliver(instanceTopic, ownClaim);
    QVERIFY(rig.remote.isConnected());

    rig.link.deliver(instanceTopic, otherClaim);
    QCOMPARE(rig.remote.statusText(), heldByOther);
    QCOMPARE(rig.remote.standing(), RemoteControl::Standing::Held);
    QVERIFY(!rig.remote.isConnected());
}

// The owner answers a waiting program's question by saying its claim again.
void TestRemoteControl::ownerAnswersWhetherItIsThere()
{
    Rig rig;
    connectRig(rig);
    rig.link.deliver(QStringLiteral("velumat/keller/ping/t1"), QByteArray());
    QCOMPARE(rig.log.lines(), QStringList{claimLine(0)});
    rig.link.deliver(instanceTopic, ownClaim);
    QCOMPARE(rig.log.lines(), QStringList{claimLine(0)});
}

void TestRemoteControl::heldNodeIsTakenOnceFree_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("status");
    const QString connecting = QStringLiteral("verbinde mit broker.lan:1883 …");
    QTest::newRow("the holder's status turns offline")
        << statusTopic << QByteArray("offline") << connecting;
    QTest::newRow("the holder's claim is cleared") << instanceTopic << QByteArray() << connecting;
    QTest::newRow("online again: still held") << statusTopic << QByteArray("online") << heldByOther;
    QTest::newRow("another program's claim in its place")
        << instanceTopic << QByteArray(R"({"host":"dachboden","pid":12,"token":"t3"})")
        << "Knoten »keller« wird schon von Velumat auf »dachboden« (Prozess 12) verwendet; "
           "warte, bis er frei wird";
}

// A program that waits for a held node takes it as soon as the holder's status turns
// "offline" (an orderly end or its will) or its claim is cleared.
void TestRemoteControl::heldNodeIsTakenOnceFree()
{
    QFETCH(QString, topic);
    QFETCH(QByteArray, payload);
    QFETCH(QString, status);
    Rig rig;
    rig.remote.apply(keller());
    rig.link.accept();
    answerProbe(rig, otherClaim, "online");
    rig.log.clear();
    rig.complaints.clear();
    rig.engine.advance(5000);
    rig.link.deliver(topic, payload);
    QCOMPARE(rig.remote.statusText(), status);
    if (status.startsWith(QStringLiteral("verbinde"))) {
        QCOMPARE(rig.log.lines(), (QStringList{at(5000, "disconnect"), at(5000, connectLine)}));
        QVERIFY(rig.complaints.isEmpty());
        return;
    }
    if (status == heldByOther) {
        QCOMPARE(rig.log.lines(), QStringList());
        QVERIFY(rig.complaints.isEmpty());
        return;
    }
    // The new holder is asked whether it is there.
    QCOMPARE(rig.log.lines(), QStringList{at(5000, "publish velumat/keller/ping/t3 ")});
    QCOMPARE(rig.complaints, QStringList{QStringLiteral("velumat: MQTT: ") + status});
}

// Two programs claim a free node at once. Every client sees the claims in the order the broker
// took them, so the first one wins everywhere; the other says nothing under the node (no
// "online", no states, and its will goes unsent with the orderly disconnect) and waits.
void TestRemoteControl::claimTheBrokerTookFirstWins()
{
    Rig rig;
    rig.remote.apply(keller());
    rig.link.accept();
    answerProbe(rig);
    rig.link.accept();
    answerProbe(rig);
    rig.log.clear();
    rig.link.deliver(instanceTopic, otherClaim);
    QCOMPARE(rig.log.lines(),
             (quieted(0, false) + QStringList{at(0, "disconnect"), at(0, lookLine)}));
    QCOMPARE(rig.remote.statusText(), heldByOther);
    QCOMPARE(rig.complaints, QStringList{QStringLiteral("velumat: MQTT: ") + heldByOther});
    rig.log.clear();

    // The broker keeps this program's claim, as it came last; the winner holds the node all the
    // same, and soon puts its claim back.
    rig.link.accept();
    answerProbe(rig, ownClaim, "online");
    rig.link.deliver(instanceTopic, otherClaim);
    QCOMPARE(rig.log.lines(), probing(0) << at(0, "publish velumat/keller/ping/t2 "));
    QCOMPARE(rig.remote.statusText(), heldByOther);
    QCOMPARE(rig.complaints.size(), 1);

    rig.link.deliver(statusTopic, "offline");
    QCOMPARE(rig.log.lines().mid(5), (QStringList{at(0, "disconnect"), at(0, connectLine)}));
}

void TestRemoteControl::ownerAnswersWhatOthersSayUnderItsNode_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("answered");
    QTest::newRow("a claim the broker took after this program's own")
        << instanceTopic << otherClaim << true;
    QTest::newRow("the claim cleared") << instanceTopic << QByteArray() << true;
    QTest::newRow("offline from an old will") << statusTopic << QByteArray("offline") << true;
    QTest::newRow("the status cleared") << statusTopic << QByteArray() << true;
    QTest::newRow("its own claim") << instanceTopic << ownClaim << false;
    QTest::newRow("online") << statusTopic << QByteArray("online") << false;
}

// The owner keeps its node as it is: whatever another writes there (a claim that lost, a will of
// an old connection, a cleared claim) is answered by its claim and everything else again.
void TestRemoteControl::ownerAnswersWhatOthersSayUnderItsNode()
{
    QFETCH(QString, topic);
    QFETCH(QByteArray, payload);
    QFETCH(bool, answered);
    Rig rig;
    connectRig(rig);
    rig.engine.advance(100);
    rig.link.deliver(topic, payload);
    QCOMPARE(shortened(rig.log.lines()),
             answered ? QStringList{claimLine(100)} + said(100) : QStringList());
    QVERIFY(rig.remote.isConnected());
    QVERIFY(rig.complaints.isEmpty());
}

// A claim kept beside "offline" is taken for one whose program has gone. Should that program
// claim again, it was there first (an old will of it had been sent): this program gives the node
// back and waits, without a word under it.
void TestRemoteControl::givesTheNodeBackToTheClaimItReplaced()
{
    Rig rig;
    rig.remote.apply(keller());
    rig.link.accept();
    answerProbe(rig, otherClaim, "offline");
    rig.link.accept();
    answerProbe(rig, otherClaim, "offline");
    rig.link.deliver(instanceTopic, ownClaim);
    QVERIFY(rig.remote.isConnected());
    rig.log.clear();
    rig.complaints.clear();
    rig.link.deliver(instanceTopic, otherClaim);
    QCOMPARE(rig.log.lines(),
             (quieted(0, true) + QStringList{at(0, "disconnect"), at(0, lookLine)}));
    QCOMPARE(rig.remote.statusText(), heldByOther);
    QCOMPARE(rig.complaints, QStringList{QStringLiteral("velumat: MQTT: ") + heldByOther});
}

void TestRemoteControl::noAnswerFromTheBrokerIsRetried_data()
{
    QTest::addColumn<bool>("claiming");
    QTest::addColumn<QStringList>("ended");
    QTest::addColumn<QString>("topic");
    QTest::newRow("the probe") << false << QStringList{at(10000, "disconnect")}
                               << "velumat/keller/probe/t1";
    QTest::newRow("the claim, which is taken back")
        << true
        << quieted(10000, false) +
               QStringList{at(10000, "publish velumat/keller/instance  retained"),
                           at(10000, "disconnect")}
        << "velumat/keller/instance";
}

// A broker that does not hand the probe or the claim back (an access list that forbids them)
// gets new attempts with the growing pauses, and the status says why.
void TestRemoteControl::noAnswerFromTheBrokerIsRetried()
{
    QFETCH(bool, claiming);
    QFETCH(QStringList, ended);
    QFETCH(QString, topic);
    Rig rig;
    rig.remote.apply(keller());
    rig.link.accept();
    if (claiming) {
        rig.link.echoLast();
        rig.link.accept();
        rig.link.echoLast();
    }
    rig.log.clear();
    rig.engine.advance(9999);
    QCOMPARE(rig.log.lines(), QStringList());
    rig.engine.advance(1);
    QCOMPARE(rig.log.lines(), ended);
    const QString line = QStringLiteral("keine Antwort des Brokers, neuer Versuch in 1 s (die "
                                        "Nachricht an »%1« kam nicht zurück)")
                             .arg(topic);
    QCOMPARE(rig.remote.statusLine(), line);
    QCOMPARE(rig.complaints, QStringList{QStringLiteral("velumat: MQTT: ") + line});
    rig.engine.advance(1000);
    QCOMPARE(rig.log.lines().last(), at(11000, lookLine));
}

// Options that no broker could take (a client id the library refuses) are told once and not
// tried again: the same options would fail the same way.
void TestRemoteControl::refusedOptionsAreNotRetried()
{
    Rig rig;
    rig.remote.apply(keller());
    const QString reason =
        QStringLiteral("Die Client-Kennung »velumat_keller\\x0a_t1« ist für MQTT ungültig.");
    rig.link.refuseOptions(reason);
    QCOMPARE(rig.remote.statusLine(), reason);
    QCOMPARE(rig.complaints, QStringList{QStringLiteral("velumat: MQTT: ") + reason});
    rig.engine.advance(3600000);
    QCOMPARE(rig.log.lines(), QStringList{at(0, lookLine)});
}

void TestRemoteControl::disabledOrUnusableSettingsDoNotConnect_data()
{
    QTest::addColumn<RemoteSettings>("settings");
    QTest::addColumn<QString>("status");
    QTest::addColumn<RemoteControl::Standing>("standing");
    const RemoteControl::Standing unusable = RemoteControl::Standing::Unusable;
    RemoteSettings off = keller();
    off.enabled = false;
    QTest::newRow("off") << off << "nicht verwendet" << RemoteControl::Standing::Off;
    RemoteSettings noHost = keller();
    noHost.host.clear();
    QTest::newRow("no broker") << noHost << "Es ist kein Broker angegeben." << unusable;
    RemoteSettings badNode = keller();
    badNode.node = QStringLiteral("keller/+");
    QTest::newRow("node with topic characters")
        << badNode
        << "Der Knotenname »keller/+« ist ungültig: erlaubt sind Buchstaben ohne Umlaute, "
           "Ziffern, »_« und »-«."
        << unusable;
    RemoteSettings noFile = keller();
    noFile.user = QStringLiteral("velumat");
    noFile.passwordFile = QStringLiteral("/nonexistent/velumat-password");
    QTest::newRow("password file missing")
        << noFile
        << "Die Passwortdatei »/nonexistent/velumat-password« lässt sich nicht lesen: " +
               QString::fromLocal8Bit(std::strerror(ENOENT))
        << unusable;
}

void TestRemoteControl::disabledOrUnusableSettingsDoNotConnect()
{
    QFETCH(RemoteSettings, settings);
    QFETCH(QString, status);
    QFETCH(RemoteControl::Standing, standing);
    Rig rig;
    // A working connection ends in order first.
    connectRig(rig);
    rig.remote.apply(settings);
    QCOMPARE(rig.remote.statusText(), status);
    QCOMPARE(rig.remote.standing(), standing);
    // Also where the node changed: the claim is cleared last.
    const QStringList ended{at(0, "publish velumat/keller/instance  retained"),
                            at(0, "disconnect")};
    QCOMPARE(rig.log.lines().mid(rig.log.lines().size() - 2), ended);
    const qsizetype lines = rig.log.lines().size();
    rig.engine.advance(120000);
    QCOMPARE(rig.log.lines().size(), lines);
}

void TestRemoteControl::passwordComesFromItsFileOnly()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mqtt-passwort"));
    QCOMPARE(PasswordFile::create(file, QStringLiteral("Sesam öffne dich")), QString());
    Rig rig;
    RemoteSettings settings = keller();
    settings.user = QStringLiteral("velumat");
    settings.passwordFile = file;
    QStringList statuses;
    connect(&rig.remote, &RemoteControl::statusChanged,
            [&statuses](const QString& text) { statuses << text; });
    rig.remote.apply(settings);
    QCOMPARE(rig.link.lastOptions.password, QStringLiteral("Sesam öffne dich").toUtf8());
    rig.link.refuseLogin();

    // Opened for others: refused, with a message saying why.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup));
    rig.remote.apply(keller());
    rig.remote.apply(settings);
    QCOMPARE(rig.remote.statusText(),
             QStringLiteral("Die Passwortdatei »%1« ist für andere lesbar (Rechte 640) und wird "
                            "deshalb nicht verwendet. Abhilfe: chmod 600 %1")
                 .arg(file));
    const QString everythingSaid = (rig.log.lines() + rig.complaints + statuses).join(u'\n');
    QVERIFY(!everythingSaid.contains(QStringLiteral("Sesam öffne")));
    QVERIFY(everythingSaid.contains(QStringLiteral("user=velumat password=yes")));
}

// Standard error tells a program running unattended how its connection fares: one line when
// it is made, one when it fails (not one per new attempt), and one for a refused login or
// unusable settings, each with its reason.
void TestRemoteControl::connectionNewsOncePerChange()
{
    Rig rig;
    rig.remote.apply(keller());
    rig.link.fail();
    for (int attempt = 0; attempt < 5; ++attempt) {
        rig.engine.advance(60000);
        QVERIFY(rig.link.isAttempting());
        rig.link.fail();
    }
    rig.engine.advance(60000);
    rig.link.takeFreeNode();
    rig.engine.advance(30000);
    rig.link.fail(QStringLiteral("Connection lost."));
    rig.engine.advance(1000);
    rig.link.failTls(QStringLiteral("das Zertifikat des Brokers gilt nicht für »broker.lan«"));
    rig.engine.advance(2000);
    rig.link.refuseLogin();
    RemoteSettings noHost = keller();
    noHost.host.clear();
    rig.remote.apply(noHost);
    RemoteSettings off = keller();
    off.enabled = false;
    rig.remote.apply(off);
    rig.remote.apply(keller());
    rig.link.failTls(QStringLiteral("das Zertifikat des Brokers gilt nicht für »broker.lan«"));
    QCOMPARE(rig.complaints,
             (QStringList{
                 "velumat: MQTT: getrennt, neuer Versuch in 1 s (Connection refused)",
                 "velumat: MQTT: verbunden mit broker.lan:1883, Knoten »keller«",
                 "velumat: MQTT: getrennt, neuer Versuch in 1 s (Connection lost.)",
                 "velumat: MQTT: Anmeldung abgelehnt (Connection Refused: not authorised.)",
                 "velumat: MQTT: Es ist kein Broker angegeben.",
                 "velumat: MQTT: TLS-Prüfung fehlgeschlagen (das Zertifikat des Brokers gilt "
                 "nicht für »broker.lan«), neuer Versuch in 1 s",
             }));
    QCOMPARE(rig.remote.statusLine(), rig.remote.statusText());
}

QTEST_GUILESS_MAIN(TestRemoteControl)
#include "tst_remote_control.moc"
