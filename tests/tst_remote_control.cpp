#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "fake_mqtt_link.h"
#include "log_lines.h"
#include "password_file.h"
#include "platform_error.h"
#include "remote_control.h"
#include "remote_target.h"
#include "scripted_prompts.h"
#include "virtual_timer_engine.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cerrno>
#include <cstring>

// Remote control on virtual time against a fake link: what it publishes (topics, payloads,
// retain flags), what commands do to the program, and how it connects again.
class TestRemoteControl : public QObject {
    Q_OBJECT
private slots:
    void connectPublishesEverythingRetained();
    void discoveryConfig_data();
    void discoveryConfig();
    void discoveryOffEmptiesTheConfigs();
    void homeAssistantOnlineRepublishesDiscovery_data();
    void homeAssistantOnlineRepublishesDiscovery();
    void changesArePublishedWhileConnected();
    void commands_data();
    void commands();
    void retainedCommandsAreNeverActedOn();
    void failingClickIsReportedAtTheBoundary();
    void reconnectPauseDoublesToAMinute();
    void everyConnectRepublishesEverything();
    void tlsFailureIsRetriedWithItsReason();
    void refusedLoginIsNotRetried();
    void orderlyStopSendsTheLastStatesThenOffline();
    void applyingTheSameSettingsKeepsTheConnection();
    void applyingAnotherNodeEndsTheOldOneInOrder();
    void disabledOrUnusableSettingsDoNotConnect_data();
    void disabledOrUnusableSettingsDoNotConnect();
    void passwordComesFromItsFileOnly();
    void connectionNewsOncePerChange();
};

namespace {

// The program as remote control sees it: eight outputs and two mode switches. A click or a
// mode change is logged and reported back as the program's change signals would.
class FakeTarget : public RemoteTarget {
public:
    explicit FakeTarget(EventLog& log)
        : m_log(log)
    {
    }

    bool isOutputOn(int output) const override { return outputs.at(std::size_t(output - 1)); }
    void clickOutput(int output) override
    {
        m_log.add(QStringLiteral("click %1").arg(output));
        if (failClicks)
            throw PlatformError(QStringLiteral("Privilegierte Anweisung"));
        bool& state = outputs.at(std::size_t(output - 1));
        state = !state;
        if (remote)
            remote->outputChanged(output, state);
    }
    bool automatic() const override { return automaticOn; }
    void setAutomatic(bool on) override
    {
        setMode("automatic", automaticOn, on, &RemoteControl::automaticChanged);
    }
    bool timeControl() const override { return timeControlOn; }
    void setTimeControl(bool on) override
    {
        setMode("time control", timeControlOn, on, &RemoteControl::timeControlChanged);
    }

    std::array<bool, 8> outputs{};
    bool automaticOn = false;
    bool timeControlOn = false;
    bool failClicks = false;
    RemoteControl* remote = nullptr;

private:
    void setMode(const char* name, bool& mode, bool on, void (RemoteControl::*changed)(bool))
    {
        m_log.add(QStringLiteral("%1 %2").arg(QLatin1String(name), on ? "on" : "off"));
        mode = on;
        if (remote)
            (remote->*changed)(on);
    }

    EventLog& m_log;
};

struct Rig {
    Rig() { target.remote = &remote; }

    VirtualTimerEngine engine;
    EventLog log{[this] { return engine.now(); }};
    ScriptedPrompts prompts{log};
    ErrorBox errors{prompts, QStringLiteral("Velumat")};
    EventBoundary events{errors};
    FakeMqttLink link{log};
    FakeTarget target{log};
    QStringList complaints;
    RemoteControl remote{
        link, target, engine, events, QStringLiteral("1.4.2"), [this](const QString& line) {
            complaints << line;
        }};
};

RemoteSettings keller()
{
    RemoteSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("broker.lan");
    settings.node = QStringLiteral("keller");
    return settings;
}

const QString connectLine =
    QStringLiteral("connect broker.lan:1883 id=velumat_keller user= password=no tls=none "
                   "will=velumat/keller/status offline");

// The log with every discovery payload shortened to "{json}", so that a timeline stays
// readable; discoveryConfig checks the payloads themselves.
QStringList shortened(const QStringList& lines)
{
    QStringList result;
    for (QString line : lines) {
        const qsizetype json = line.indexOf(QStringLiteral(" {\""));
        if (json >= 0)
            line = line.left(json) + QStringLiteral(" {json} retained");
        result << line;
    }
    return result;
}

// What a connect at time t publishes for node keller with output 3 and the time control on.
QStringList everything(qint64 t, const QString& discoveryPayload = QStringLiteral("{json}"))
{
    QStringList lines{
        at(t, QStringLiteral("subscribe velumat/keller/output/+/set")),
        at(t, QStringLiteral("subscribe velumat/keller/automatic/set")),
        at(t, QStringLiteral("subscribe velumat/keller/timecontrol/set")),
        at(t, QStringLiteral("subscribe homeassistant/status")),
    };
    QStringList keys;
    for (int n = 1; n <= 8; ++n)
        keys << QStringLiteral("output%1").arg(n);
    keys << QStringLiteral("automatic") << QStringLiteral("timecontrol");
    for (const QString& key : keys)
        lines << at(t, QStringLiteral("publish homeassistant/switch/velumat_keller_%1/config %2 "
                                      "retained")
                           .arg(key, discoveryPayload));
    for (int n = 1; n <= 8; ++n)
        lines << at(t, QStringLiteral("publish velumat/keller/output/%1 %2 retained")
                           .arg(n)
                           .arg(n == 3 ? "ON" : "OFF"));
    lines << at(t, QStringLiteral("publish velumat/keller/automatic OFF retained"))
          << at(t, QStringLiteral("publish velumat/keller/timecontrol ON retained"))
          << at(t, QStringLiteral("publish velumat/keller/status online retained"));
    return lines;
}

// Connected at t=0, output 3 and the time control on, the log cleared.
void connectRig(Rig& rig, const RemoteSettings& settings = keller())
{
    rig.target.outputs[2] = true;
    rig.target.timeControlOn = true;
    rig.remote.apply(settings);
    rig.link.accept();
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
    rig.remote.apply(keller());
    QCOMPARE(rig.remote.statusText(), QStringLiteral("verbinde mit broker.lan:1883 …"));
    rig.engine.advance(250);
    rig.link.accept();
    QCOMPARE(rig.remote.statusText(), QStringLiteral("verbunden"));
    QCOMPARE(status.size(), 2);
    QCOMPARE(shortened(rig.log.lines()), QStringList{at(0, connectLine)} + everything(250));
}

void TestRemoteControl::discoveryConfig_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("first output") << "output1"
                                  << "Anschluss 1"
                                  << "output/1";
    QTest::newRow("last output") << "output8"
                                 << "Anschluss 8"
                                 << "output/8";
    QTest::newRow("Automatischesteuerung") << "automatic"
                                           << "Automatischesteuerung"
                                           << "automatic";
    QTest::newRow("Zeitsteuerung") << "timecontrol"
                                   << "Zeitsteuerung"
                                   << "timecontrol";
}

void TestRemoteControl::discoveryConfig()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, path);
    Rig rig;
    rig.remote.apply(keller());
    rig.link.accept();
    const QString prefix =
        at(0, QStringLiteral("publish homeassistant/switch/velumat_keller_%1/config ").arg(key));
    const QStringList lines = rig.log.filtered(prefix);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].endsWith(QStringLiteral(" retained")));
    const QByteArray payload =
        lines[0].mid(prefix.size()).chopped(int(qstrlen(" retained"))).toUtf8();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);

    const QJsonObject expected{
        {"name", name},
        {"unique_id", "velumat_keller_" + key},
        {"command_topic", "velumat/keller/" + path + "/set"},
        {"state_topic", "velumat/keller/" + path},
        {"availability_topic", "velumat/keller/status"},
        {"payload_on", "ON"},
        {"payload_off", "OFF"},
        {"device", QJsonObject{{"identifiers", QJsonArray{"velumat_keller"}},
                               {"name", "Velumat keller"},
                               {"model", "Velumat"},
                               {"sw_version", "1.4.2"}}},
    };
    QCOMPARE(QJsonDocument(document.object()).toJson(), QJsonDocument(expected).toJson());
}

void TestRemoteControl::discoveryOffEmptiesTheConfigs()
{
    Rig rig;
    RemoteSettings settings = keller();
    settings.discovery = false;
    rig.target.outputs[2] = true;
    rig.target.timeControlOn = true;
    rig.remote.apply(settings);
    rig.link.accept();
    QCOMPARE(rig.log.lines(), QStringList{at(0, connectLine)} + everything(0, QString()));
}

void TestRemoteControl::homeAssistantOnlineRepublishesDiscovery_data()
{
    QTest::addColumn<bool>("discovery");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("retained");
    QTest::addColumn<int>("configs");
    QTest::newRow("online") << true << QByteArray("online") << false << 10;
    QTest::newRow("online kept by the broker: answered at connect already")
        << true << QByteArray("online") << true << 0;
    QTest::newRow("offline") << true << QByteArray("offline") << false << 0;
    QTest::newRow("Online") << true << QByteArray("Online") << false << 0;
    QTest::newRow("online without discovery") << false << QByteArray("online") << false << 0;
}

void TestRemoteControl::homeAssistantOnlineRepublishesDiscovery()
{
    QFETCH(bool, discovery);
    QFETCH(QByteArray, payload);
    QFETCH(bool, retained);
    QFETCH(int, configs);
    Rig rig;
    RemoteSettings settings = keller();
    settings.discovery = discovery;
    connectRig(rig, settings);
    rig.engine.advance(5000);
    rig.link.deliver(QStringLiteral("homeassistant/status"), payload, retained);
    QCOMPARE(rig.log.lines().size(), configs);
    const QStringList configLines =
        rig.log.filtered(QStringLiteral("t=5000 publish homeassistant/switch/velumat_keller_"));
    QCOMPARE(configLines.size(), configs);
    for (const QString& line : configLines)
        QVERIFY(line.endsWith(QStringLiteral("} retained")));
    QVERIFY(rig.complaints.isEmpty());
}

void TestRemoteControl::changesArePublishedWhileConnected()
{
    Rig rig;
    // Nothing goes out before the connection: the states follow at connect.
    rig.remote.outputChanged(1, true);
    rig.remote.automaticChanged(true);
    rig.remote.apply(keller());
    rig.remote.outputChanged(2, true);
    QCOMPARE(rig.log.lines(), QStringList{at(0, connectLine)});

    rig.link.accept();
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

void TestRemoteControl::retainedCommandsAreNeverActedOn()
{
    Rig rig;
    connectRig(rig);
    for (const char* suffix : {"output/1/set", "output/3/set", "automatic/set", "timecontrol/set"})
        for (const char* payload : {"ON", "OFF", "TOGGLE", "bad", ""})
            rig.link.deliver(QStringLiteral("velumat/keller/") + QLatin1String(suffix), payload,
                             true);
    rig.link.deliver(QStringLiteral("velumat/keller/output/9/set"), "ON", true);
    QCOMPARE(rig.log.lines(), QStringList());
    QVERIFY(rig.complaints.isEmpty());
    QCOMPARE(rig.target.outputs, (std::array<bool, 8>{false, false, true}));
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

    // A connection that works resets the pause.
    rig.engine.advance(60000);
    QVERIFY(rig.link.isAttempting());
    rig.link.accept();
    QCOMPARE(rig.remote.statusText(), QStringLiteral("verbunden"));
    QCOMPARE(rig.remote.statusDetail(), QString());
    rig.link.fail(QStringLiteral("Connection lost."));
    QCOMPARE(rig.remote.statusText(), QStringLiteral("getrennt, neuer Versuch in 1 s"));
    const qint64 lostAt = rig.engine.now();
    rig.log.clear();
    rig.engine.advance(999);
    QCOMPARE(rig.log.lines(), QStringList());
    rig.engine.advance(1);
    QCOMPARE(rig.log.lines(), QStringList{at(lostAt + 1000, connectLine)});
}

void TestRemoteControl::everyConnectRepublishesEverything()
{
    Rig rig;
    connectRig(rig);
    rig.engine.advance(10000);
    // Lost, and the broker restarted without what it had kept.
    rig.link.fail(QStringLiteral("Connection lost."));
    rig.engine.advance(1000);
    rig.link.accept();
    QCOMPARE(shortened(rig.log.lines()), QStringList{at(11000, connectLine)} + everything(11000));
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
             (QStringList{at(0, "connect broker.lan:8883 id=velumat_keller user= password=no "
                                "tls=/etc/velumat/ca.crt will=velumat/keller/status offline"),
                          at(1000, "connect broker.lan:8883 id=velumat_keller user= password=no "
                                   "tls=/etc/velumat/ca.crt will=velumat/keller/status offline")}));
}

void TestRemoteControl::refusedLoginIsNotRetried()
{
    Rig rig;
    rig.remote.apply(keller());
    rig.link.refuseLogin();
    QCOMPARE(rig.remote.statusText(), QStringLiteral("Anmeldung abgelehnt"));
    rig.engine.advance(3600000);
    QCOMPARE(rig.log.lines(), QStringList{at(0, connectLine)});
    // O.K. in the window tries again, even with the same settings.
    rig.remote.apply(keller());
    QCOMPARE(rig.log.lines(), (QStringList{at(0, connectLine), at(3600000, connectLine)}));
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
    QStringList expected{at(500, "click 3"),
                         at(500, "publish velumat/keller/output/3 OFF retained")};
    for (int n = 1; n <= 8; ++n)
        expected << at(500, QStringLiteral("publish velumat/keller/output/%1 OFF retained").arg(n));
    expected << at(500, "publish velumat/keller/automatic OFF retained")
             << at(500, "publish velumat/keller/timecontrol ON retained")
             << at(500, "publish velumat/keller/status offline retained") << at(500, "disconnect");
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
    QCOMPARE(rig.log.lines(), QStringList{at(1000, connectLine)});
}

void TestRemoteControl::applyingAnotherNodeEndsTheOldOneInOrder()
{
    Rig rig;
    connectRig(rig);
    RemoteSettings garage = keller();
    garage.node = QStringLiteral("garage");
    rig.remote.apply(garage);
    QStringList expected;
    for (int n = 1; n <= 8; ++n)
        expected << at(0, QStringLiteral("publish velumat/keller/output/%1 %2 retained")
                              .arg(n)
                              .arg(n == 3 ? "ON" : "OFF"));
    expected << at(0, "publish velumat/keller/automatic OFF retained")
             << at(0, "publish velumat/keller/timecontrol ON retained")
             << at(0, "publish velumat/keller/status offline retained") << at(0, "disconnect")
             << at(0, "connect broker.lan:1883 id=velumat_garage user= password=no tls=none "
                      "will=velumat/garage/status offline");
    QCOMPARE(rig.log.lines(), expected);
}

void TestRemoteControl::disabledOrUnusableSettingsDoNotConnect_data()
{
    QTest::addColumn<RemoteSettings>("settings");
    QTest::addColumn<QString>("status");
    RemoteSettings off = keller();
    off.enabled = false;
    QTest::newRow("off") << off << "nicht verwendet";
    RemoteSettings noHost = keller();
    noHost.host.clear();
    QTest::newRow("no broker") << noHost << "Es ist kein Broker angegeben.";
    RemoteSettings badNode = keller();
    badNode.node = QStringLiteral("keller/+");
    QTest::newRow("node with topic characters")
        << badNode
        << "Der Knotenname »keller/+« ist ungültig: erlaubt sind Buchstaben ohne Umlaute, "
           "Ziffern, »_« und »-«.";
    RemoteSettings noFile = keller();
    noFile.user = QStringLiteral("velumat");
    noFile.passwordFile = QStringLiteral("/nonexistent/velumat-password");
    QTest::newRow("password file missing")
        << noFile
        << "Die Passwortdatei »/nonexistent/velumat-password« lässt sich nicht lesen: " +
               QString::fromLocal8Bit(std::strerror(ENOENT));
}

void TestRemoteControl::disabledOrUnusableSettingsDoNotConnect()
{
    QFETCH(RemoteSettings, settings);
    QFETCH(QString, status);
    Rig rig;
    // A working connection ends in order first.
    connectRig(rig);
    rig.remote.apply(settings);
    QCOMPARE(rig.remote.statusText(), status);
    const QStringList ended{at(0, "publish velumat/keller/status offline retained"),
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
    rig.link.accept();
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
