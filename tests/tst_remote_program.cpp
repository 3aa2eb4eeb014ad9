#include "auto_window.h"
#include "broker_client.h"
#include "command_line.h"
#include "eliding_label.h"
#include "fixture.h"
#include "ignored_options.h"
#include "led_button.h"
#include "log_lines.h"
#include "main_window.h"
#include "mosquitto_link.h"
#include "output_snapshot.h"
#include "remote_control.h"
#include "remote_dialog.h"
#include "settings_store.h"
#include "test_broker.h"
#include "time_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Remote control inside the whole program: every change of an output or a mode switch is
// published whatever made it, a command acts as a click does, the window "Fernsteuerung" with
// its menu item, status and remembered settings, the command line's settings for one run and
// the orderly end. On virtual time against the fake link; the last tests put the program on a
// real mosquitto broker.
class TestRemoteProgram : public QObject {
    Q_OBJECT
private slots:
    void everyRoadOfChangeIsPublished();
    void commandActsAsAClick();
    void modeCommandsActAsAClickOnTheCheckBox();
    void commandsWhileASettingsWindowIsOpen();
    void menuItemAfterSprachausgabe();
    void windowAppliesAndShowsTheStatus();
    void statusBarKeepsTheCreditLine();
    void nodeHeldByAnotherShowsInTheWindowAndTheStatusBar();
    void remembersWhatOkConfirmed();
    void commandLineSettingsHoldForThisRunOnly_data();
    void commandLineSettingsHoldForThisRunOnly();
    void remoteOptionsThisRunWouldIgnoreEndTheStart_data();
    void remoteOptionsThisRunWouldIgnoreEndTheStart();
    void nodeInUseIsRememberedAtOnce();
    void closeBoxEndsWithTheStatesKept();
    void commandInAModalWindowOnARealBroker();
    void handToggleReachesARealBroker();
    void claimLeftOnARealBrokerIsTakenOver();
    void renamedNodeLeavesNothingOnARealBroker_data();
    void renamedNodeLeavesNothingOnARealBroker();
};

namespace {

constexpr int brokerLimitMs = 20000;

// Remembered: remote control on for the broker broker.lan, node "werkstatt" (the fixture's
// host name); nothing else set.
QVariantMap remoteOn(const QString& host = QStringLiteral("broker.lan"))
{
    return {{QStringLiteral("Fernsteuerung/CheckBox1"), true},
            {QStringLiteral("Fernsteuerung/Edit1"), host},
            {QStringLiteral("Fernsteuerung/Edit6"), QStringLiteral("werkstatt")}};
}

// Remembered: remote control on for the broker on 127.0.0.1 at port, node "werkstatt".
QVariantMap remoteOn(int port)
{
    QVariantMap values = remoteOn(QStringLiteral("127.0.0.1"));
    values.insert(QStringLiteral("Fernsteuerung/Edit2"), QString::number(port));
    return values;
}

// A settings store in a temporary folder, holding values at start.
struct Store {
    explicit Store(const QVariantMap& values = {})
        : store(dir.filePath(QStringLiteral("velumat.conf")), [](const QString&) {})
    {
        if (!values.isEmpty())
            store.save(values);
    }
    QTemporaryDir dir;
    SettingsStore store;
};

// The connection that looks at the node, and the one that claims it with the will.
const QString lookLine =
    QStringLiteral("connect broker.lan:1883 id=velumat_werkstatt_t1_look user= password=no "
                   "tls=none will=none");
const QString connectLine =
    QStringLiteral("connect broker.lan:1883 id=velumat_werkstatt_t1 user= password=no tls=none "
                   "will=velumat/werkstatt/status offline");

QString state(qint64 t, const QString& path, const char* payload)
{
    return at(t, QStringLiteral("publish velumat/werkstatt/%1 %2 retained").arg(path, payload));
}

QString outputState(qint64 t, int output, const char* payload)
{
    return state(t, QStringLiteral("output/%1").arg(output), payload);
}

// What a connect at t publishes after the discovery configs, with the outputs in on and the
// mode switches as given.
QStringList statesAtConnect(qint64 t, const QString& on, bool automatic, bool timeControl)
{
    QStringList lines;
    for (int n = 1; n <= 8; ++n)
        lines << outputState(t, n, on.contains(QString::number(n)) ? "ON" : "OFF");
    lines << state(t, QStringLiteral("automatic"), automatic ? "ON" : "OFF")
          << state(t, QStringLiteral("timecontrol"), timeControl ? "ON" : "OFF");
    return lines;
}

// The log without the device message, the next moments, subscriptions, probes and claims,
// which tst_remote_control checks: what the program did and what it published of it.
QStringList timeline(const EventLog& log)
{
    QStringList lines;
    for (const QString& line : log.lines())
        if (!line.contains(QStringLiteral("homeassistant/")) &&
            !line.contains(QStringLiteral("/next_")) &&
            !line.contains(QStringLiteral("subscribe ")) &&
            !line.contains(QStringLiteral("/probe/")) &&
            !line.contains(QStringLiteral("/instance ")))
            lines << line;
    return lines;
}

// Connected to the fake broker at t=0 with MQTT remembered as on; the log cleared.
std::unique_ptr<Fixture> connectedProgram(Store& s)
{
    auto f = std::make_unique<Fixture>(false);
    f->settings = &s.store;
    f->start();
    f->mqtt.takeFreeNode();
    f->log.clear();
    return f;
}

// Whether the program owns its node on the real link within the limit.
bool ownsItsNode(const Fixture& f)
{
    return QTest::qWaitFor([&f] { return f.program->remote().isConnected(); }, brokerLimitMs);
}

// Starts the program with what s remembers, on the real link; true once the client watching
// node "werkstatt" has seen it "online".
bool startOnBroker(Fixture& f, Store& s, MosquittoLink& link, const BrokerClient& client)
{
    f.settings = &s.store;
    f.link = &link;
    f.start();
    return ownsItsNode(f) &&
           QTest::qWaitFor(
               [&client] {
                   return client.on(QStringLiteral("velumat/werkstatt/status")).contains("online");
               },
               brokerLimitMs);
}

QLabel* creditLabel(const TForm1& form)
{
    for (QLabel* label : form.StatusBar1->findChildren<QLabel*>())
        if (label->text() == QLatin1String("Velumat"))
            return label;
    return nullptr;
}

// Opens "Fernsteuerung" from the menu; the script fills the window and clicks O.K.
void confirmRemoteWindow(Fixture& f, const std::function<void(TFernsteuerung&)>& fill)
{
    f.modality.scripts[QStringLiteral("Fernsteuerung")] = [fill](QDialog& dialog) {
        auto& window = static_cast<TFernsteuerung&>(dialog);
        fill(window);
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        Fixture::settle();
    };
    f.form1().Fernsteuerung1->trigger();
    Fixture::settle();
}

} // namespace

// One run in which every way of switching is taken once: the start-up clear (published at
// connect), a remembered schedule started from the command line, a hand on an LED button, a
// cycle of automatic control, "Alle an" and "Alle aus", and the exit clear, whose OFF states go
// out before "offline".
void TestRemoteProgram::everyRoadOfChangeIsPublished()
{
    Store s(remoteOn());
    QVariantMap values = remoteOn();
    // Row 2 of automatic control: on for 1 s; row 3 of the time switch: due at 13:05:12.
    values.insert(QStringLiteral("Auto/Edit6"), QStringLiteral("1000"));
    values.insert(QStringLiteral("Auto/Edit4"), QStringLiteral("5000"));
    values.insert(QStringLiteral("Auto/CheckBox2"), true);
    values.insert(QStringLiteral("Time1/Edit4"), QStringLiteral("13:05:12"));
    values.insert(QStringLiteral("Time1/Edit16"), QStringLiteral("15.12.26"));
    values.insert(QStringLiteral("Time1/CheckBox3"), true);
    QVERIFY(s.store.save(values));
    Fixture f(false);
    f.settings = &s.store;
    f.options.timeControl = true;
    f.start();
    TForm1& form = f.form1();
    // The port is cleared before the broker answers; the states go out at connect.
    f.advance(50);
    f.mqtt.takeFreeNode();
    f.program->startRequestedControls();
    f.advance(150);
    QTest::mouseClick(form.ledButton(1), Qt::LeftButton);
    f.advance(100);
    form.CheckBox9->click();
    f.advance(1700);
    form.CheckBox9->click();
    f.advance(2000);
    form.Allean1->trigger();
    f.advance(100);
    form.Alleaus1->trigger();
    f.advance(100);
    f.core().switchboard.toggle(5);
    f.advance(100);
    form.Anschlsselschen1->trigger();
    Fixture::settle();

    QStringList expected{
        port(0, 0), at(0, lookLine), at(50, QStringLiteral("disconnect")), at(50, connectLine),
        at(50, QStringLiteral("stderr velumat: MQTT: verbunden mit broker.lan:1883, Knoten "
                              "»werkstatt«"))};
    expected << statesAtConnect(50, QString(), false, false)
             << state(50, QStringLiteral("status"), "online") << cue(50, "ZeitStart")
             << state(50, QStringLiteral("timecontrol"), "ON") << cue(200, "A1Start")
             << outputState(200, 1, "ON") << port(210, 1) << cue(300, "AutoStart")
             << cue(300, "A2Start") << outputState(300, 2, "ON")
             << state(300, QStringLiteral("automatic"), "ON") << port(310, 3) << cue(1300, "A2Ende")
             << outputState(1300, 2, "OFF") << port(1300, 1) << cue(2000, "AutoStop")
             << state(2000, QStringLiteral("automatic"), "OFF") << cue(3500, "A3Start")
             << outputState(3500, 3, "ON") << port(3500, 5);
    for (const int n : {2, 4, 5, 6, 7, 8})
        expected << outputState(4000, n, "ON");
    expected << port(4000, 255);
    expected << port(4100, 0);
    for (int n = 1; n <= 8; ++n)
        expected << outputState(4100, n, "OFF");
    expected << cue(4200, "A5Start") << outputState(4200, 5, "ON") << port(4210, 16)
             << cue(4300, "Achtung")
             << at(4300, "confirm Informationen: Wollwn Sie fortfahren? -> Yes") << port(4300, 0)
             << outputState(4300, 5, "OFF");
    expected << statesAtConnect(4300, QString(), false, true)
             << state(4300, QStringLiteral("status"), "offline") << at(4300, "disconnect");
    QCOMPARE(timeline(f.log), expected);
    QVERIFY(!f.program->remote().isInUse());
}

// A command switches an output through its LED button's click: the cue plays, the LED and the
// indicator follow, the port gets the bit at the next refresh tick, and the new state is
// published. ON on an output that is on does nothing.
void TestRemoteProgram::commandActsAsAClick()
{
    Store s(remoteOn());
    const auto f = connectedProgram(s);
    f->advance(5);
    f->mqtt.deliver(QStringLiteral("velumat/werkstatt/output/3/set"), "ON");
    QCOMPARE(outputs(f->form1()), QStringLiteral("leds 01834567 on --x-----"));
    f->advance(10);
    f->mqtt.deliver(QStringLiteral("velumat/werkstatt/output/3/set"), "ON");
    f->mqtt.deliver(QStringLiteral("velumat/werkstatt/output/8/set"), "TOGGLE");
    f->mqtt.deliver(QStringLiteral("velumat/werkstatt/output/3/set"), "OFF");
    f->mqtt.deliver(QStringLiteral("velumat/werkstatt/output/3/set"), "on");
    f->advance(5);
    QCOMPARE(outputs(f->form1()), QStringLiteral("leds 01134568 on -------x"));
    QCOMPARE(
        timeline(f->log),
        (QStringList{cue(5, "A3Start"), outputState(5, 3, "ON"), port(10, 4), cue(15, "A8Start"),
                     outputState(15, 8, "ON"), cue(15, "A3Ende"), outputState(15, 3, "OFF"),
                     at(15, "stderr velumat: MQTT-Befehl an »velumat/werkstatt/output/3/set« "
                            "ignoriert: »on« ist kein Befehl; erlaubt sind ON, OFF und "
                            "TOGGLE"),
                     port(20, 128)}));
}

// A mode command acts as a click on the check box: the cue plays, automatic control starts
// its selected rows (whose switching is published too), and the time switch stops.
void TestRemoteProgram::modeCommandsActAsAClickOnTheCheckBox()
{
    Store s(remoteOn());
    QVariantMap values = remoteOn();
    values.insert(QStringLiteral("Auto/Edit1"), QStringLiteral("1000"));
    values.insert(QStringLiteral("Auto/Edit2"), QStringLiteral("1000"));
    values.insert(QStringLiteral("Auto/CheckBox1"), true);
    QVERIFY(s.store.save(values));
    const auto f = connectedProgram(s);
    TForm1& form = f->form1();
    form.CheckBox10->setChecked(true);
    f->log.clear();
    f->mqtt.deliver(QStringLiteral("velumat/werkstatt/automatic/set"), "ON");
    QVERIFY(form.CheckBox9->isChecked());
    f->mqtt.deliver(QStringLiteral("velumat/werkstatt/timecontrol/set"), "OFF");
    QVERIFY(!form.CheckBox10->isChecked());
    f->mqtt.deliver(QStringLiteral("velumat/werkstatt/automatic/set"), "ON");
    QCOMPARE(timeline(f->log),
             (QStringList{cue(0, "AutoStart"), cue(0, "A1Start"), outputState(0, 1, "ON"),
                          state(0, QStringLiteral("automatic"), "ON"), cue(0, "Zeitstop"),
                          state(0, QStringLiteral("timecontrol"), "OFF")}));
    f->advance(1000);
    QCOMPARE(f->log.lines().mid(6), (QStringList{port(10, 1), cue(1000, "A1Ende"),
                                                 outputState(1000, 1, "OFF"), port(1000, 0)}));
}

// Commands are carried out while a settings window is open, as the timers go on then.
void TestRemoteProgram::commandsWhileASettingsWindowIsOpen()
{
    Store s(remoteOn());
    const auto f = connectedProgram(s);
    f->modality.scripts[QStringLiteral("Auto")] = [&f](QDialog&) {
        f->advance(100);
        f->mqtt.deliver(QStringLiteral("velumat/werkstatt/output/2/set"), "ON");
        f->advance(100);
    };
    f->form1().Automatisierung1->trigger();
    QCOMPARE(timeline(f->log),
             (QStringList{at(0, "show Auto"), cue(100, "A2Start"), outputState(100, 2, "ON"),
                          port(110, 2), at(200, "hidden Auto")}));
}

void TestRemoteProgram::menuItemAfterSprachausgabe()
{
    Fixture f;
    TForm1& form = f.form1();
    QStringList items;
    for (const QAction* action :
         form.findChild<QMenu*>(QStringLiteral("Einstellungen1"))->actions())
        items << action->text();
    QCOMPARE(items, (QStringList{"Aktualisierungsintervall", "Port Einstellungen", "Sprachausgabe",
                                 "Fernsteuerung"}));
    QCOMPARE(form.Fernsteuerung1->objectName(), QStringLiteral("Fernsteuerung1"));
    form.Fernsteuerung1->trigger();
    QCOMPARE(f.log.lines(),
             (QStringList{port(0, 0), at(0, "show Fernsteuerung"), at(0, "hidden Fernsteuerung")}));
    // Nothing remembered: switched off, and the node named after the machine.
    const RemoteSettings shown = *f.program->Fernsteuerung().enteredSettings();
    QVERIFY(!shown.enabled);
    QCOMPARE(shown.node, QStringLiteral("werkstatt"));
    QVERIFY(shown.discovery);
    QCOMPARE(f.program->Fernsteuerung().Label8->text(), QStringLiteral("nicht verwendet"));
}

// O.K. applies the settings at once; the window's status line and the main window's status bar
// follow the connection, the window with the reason of a failure.
void TestRemoteProgram::windowAppliesAndShowsTheStatus()
{
    Fixture f;
    TForm1& form = f.form1();
    TFernsteuerung& window = f.program->Fernsteuerung();
    f.program->showMainWindow();
    QVERIFY(!form.Label5->isVisible());
    confirmRemoteWindow(f, [](TFernsteuerung& w) {
        w.CheckBox1->setChecked(true);
        w.Edit1->setText(QStringLiteral("broker.lan"));
    });
    QCOMPARE(f.log.lines().filter(QStringLiteral("connect")), QStringList{at(0, lookLine)});
    QVERIFY(form.Label5->isVisible());
    QCOMPARE(form.Label5->text(), QStringLiteral("MQTT: verbinde mit broker.lan:1883 …"));
    QCOMPARE(window.Label8->text(), QStringLiteral("verbinde mit broker.lan:1883 …"));

    f.mqtt.fail();
    QCOMPARE(form.Label5->text(), QStringLiteral("MQTT: getrennt, neuer Versuch in 1 s"));
    QCOMPARE(window.Label8->text(),
             QStringLiteral("getrennt, neuer Versuch in 1 s (Connection refused)"));
    QCOMPARE(f.log.lines().last(),
             at(0, "stderr velumat: MQTT: getrennt, neuer Versuch in 1 s (Connection refused)"));
    f.advance(1000);
    f.mqtt.takeFreeNode();
    QCOMPARE(form.Label5->text(), QStringLiteral("MQTT: verbunden"));
    QCOMPARE(window.Label8->text(), QStringLiteral("verbunden"));

    // Switched off in the window: the connection ends in order and the status bar is as before.
    confirmRemoteWindow(f, [](TFernsteuerung& w) { w.CheckBox1->setChecked(false); });
    const QStringList lines = f.log.without(QStringLiteral("/next_"));
    QCOMPARE(lines.mid(lines.size() - 5),
             (QStringList{state(1000, QStringLiteral("timecontrol"), "OFF"),
                          state(1000, QStringLiteral("status"), "offline"),
                          at(1000, "publish velumat/werkstatt/instance  retained"),
                          at(1000, "disconnect"), at(1000, "hidden Fernsteuerung")}));
    QVERIFY(!form.Label5->isVisible());
    QCOMPARE(window.Label8->text(), QStringLiteral("nicht verwendet"));
}

// The MQTT state sits on the right of the status bar; the credit line keeps its place, and
// a long status neither widens the window nor pushes the credit line away.
void TestRemoteProgram::statusBarKeepsTheCreditLine()
{
    Fixture f;
    TForm1& form = f.form1();
    f.program->showMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLabel* credit = creditLabel(form);
    QVERIFY(credit);
    const QRect creditPlace = credit->geometry();
    const QSize windowSize = form.size();
    const auto laidOut = [&form] {
        QCoreApplication::sendPostedEvents();
        form.layout()->activate();
        QCoreApplication::processEvents();
    };

    RemoteSettings settings = RemoteSettings::defaultsFor(QStringLiteral("werkstatt"));
    settings.enabled = true;
    settings.host = QStringLiteral("ein-sehr-langer-rechnername.im-keller.example.org");
    f.program->remote().apply(settings);
    f.mqtt.failTls(QStringLiteral("das Zertifikat des Brokers gilt nicht für "
                                  "»ein-sehr-langer-rechnername.im-keller.example.org«"));
    laidOut();
    QVERIFY(form.Label5->isVisible());
    QVERIFY(form.Label5->text().startsWith(QStringLiteral("MQTT: TLS-Prüfung fehlgeschlagen")));
    QCOMPARE(form.Label5->toolTip(), form.Label5->text());
    QVERIFY(credit->isVisible());
    QCOMPARE(credit->geometry(), creditPlace);
    QCOMPARE(form.size(), windowSize);
    QVERIFY(form.Label5->geometry().left() >= creditPlace.right());
    QVERIFY(form.Label5->geometry().right() <= form.StatusBar1->width());
}

// The window's status line, the status bar and standard error name the node and the program
// that holds it; nothing is published under the node, and a command for it is not this
// program's.
void TestRemoteProgram::nodeHeldByAnotherShowsInTheWindowAndTheStatusBar()
{
    Store s(remoteOn());
    Fixture f(false);
    f.settings = &s.store;
    f.start();
    f.mqtt.accept();
    f.mqtt.deliver(QStringLiteral("velumat/werkstatt/instance"),
                   R"({"host":"werkstatt-2","pid":3170,"token":"a7"})", true);
    f.mqtt.deliver(QStringLiteral("velumat/werkstatt/status"), "online", true);
    f.mqtt.echoLast();
    const QString held = QStringLiteral("Knoten »werkstatt« wird schon von Velumat auf "
                                        "»werkstatt-2« (Prozess 3170) verwendet; warte, bis er "
                                        "frei wird");
    QCOMPARE(f.program->Fernsteuerung().Label8->text(), held);
    QCOMPARE(f.form1().Label5->text(), QStringLiteral("MQTT: ") + held);
    f.mqtt.deliver(QStringLiteral("velumat/werkstatt/output/3/set"), "ON");
    QCOMPARE(timeline(f.log), (QStringList{port(0, 0), at(0, lookLine),
                                           at(0, QStringLiteral("stderr velumat: MQTT: ") + held),
                                           at(0, "publish velumat/werkstatt/ping/a7 ")}));
}

// The window remembers what O.K. confirmed, the password file by its name; what is typed and
// left without O.K. is not remembered, and the password is never written.
void TestRemoteProgram::remembersWhatOkConfirmed()
{
    Store s;
    const QString passwordFile = s.dir.filePath(QStringLiteral("mqtt-passwort"));
    {
        Fixture f(false);
        f.settings = &s.store;
        f.start();
        f.passwordPrompt.answers.enqueue(QStringLiteral("Sesam öffne dich"));
        f.prompts.fileNames.enqueue(passwordFile);
        confirmRemoteWindow(f, [](TFernsteuerung& w) {
            w.CheckBox1->setChecked(true);
            w.Edit1->setText(QStringLiteral("broker.lan"));
            w.Edit2->setText(QStringLiteral("8884"));
            w.CheckBox2->setChecked(true);
            w.Edit3->setText(QStringLiteral("ha"));
            QTest::mouseClick(w.Button2, Qt::LeftButton);
            w.Edit5->setText(QStringLiteral("/etc/ssl/heim-ca.crt"));
            w.Edit6->setText(QStringLiteral("keller"));
            w.CheckBox3->setChecked(false);
        });
        QCOMPARE(f.mqtt.lastOptions.password, QStringLiteral("Sesam öffne dich").toUtf8());
        // Typed, and the window closed by its close box.
        f.modality.scripts[QStringLiteral("Fernsteuerung")] = [](QDialog& dialog) {
            static_cast<TFernsteuerung&>(dialog).Edit1->setText(QStringLiteral("anders.lan"));
        };
        f.form1().Fernsteuerung1->trigger();
        f.form1().close();
    }
    QFile file(s.store.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(!written.contains("Sesam"));
    const QVariantMap values = s.store.load();
    QCOMPARE(values.value(QStringLiteral("Remote/Host")).toString(), QStringLiteral("broker.lan"));
    QCOMPARE(values.value(QStringLiteral("Remote/PasswordFile")).toString(), passwordFile);

    Fixture f(false);
    f.settings = &s.store;
    f.start();
    RemoteSettings expected;
    expected.enabled = true;
    expected.host = QStringLiteral("broker.lan");
    expected.port = 8884;
    expected.tls = true;
    expected.user = QStringLiteral("ha");
    expected.passwordFile = passwordFile;
    expected.caFile = QStringLiteral("/etc/ssl/heim-ca.crt");
    expected.node = QStringLiteral("keller");
    expected.discovery = false;
    QCOMPARE(f.program->Fernsteuerung().enteredSettings(), expected);
    QCOMPARE(f.log.lines().filter(QStringLiteral("connect")),
             QStringList{at(0, "connect broker.lan:8884 id=velumat_keller_t1_look user=ha "
                               "password=yes tls=/etc/ssl/heim-ca.crt will=none")});
}

void TestRemoteProgram::commandLineSettingsHoldForThisRunOnly_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("connect");
    QTest::newRow("--mqtt switches it on")
        << QStringList{"--mqtt", "mqtt://broker.lan"} << lookLine;
    QTest::newRow("--mqtt with user, port and TLS; --mqtt-ca")
        << QStringList{"--mqtt", "mqtts://ha@10.0.0.2:8884", "--mqtt-ca", "/etc/ca.crt"}
        << "connect 10.0.0.2:8884 id=velumat_werkstatt_t1_look user=ha password=no "
           "tls=/etc/ca.crt will=none";
    QTest::newRow("--mqtt-node")
        << QStringList{"--mqtt", "mqtt://broker.lan", "--mqtt-node", "garage"}
        << "connect broker.lan:1883 id=velumat_garage_t1_look user= password=no tls=none "
           "will=none";
    QTest::newRow("--mqtt-password-file of a file that is missing")
        << QStringList{"--mqtt", "mqtt://ha@broker.lan", "--mqtt-password-file", "pw"} << "";
}

// Given options win over what is remembered, for this run: the window shows them, and only
// its O.K. would make them remembered.
void TestRemoteProgram::commandLineSettingsHoldForThisRunOnly()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, connect);
    Store s;
    const CommandLine::Result parsed = CommandLine::parse(QStringList{"velumat"} + arguments);
    QCOMPARE(int(parsed.outcome), int(CommandLine::Outcome::Start));
    {
        Fixture f(false);
        f.settings = &s.store;
        f.options = parsed.options;
        f.start();
        QCOMPARE(f.log.lines().filter(QStringLiteral("connect")),
                 connect.isEmpty() ? QStringList() : QStringList{at(0, connect)});
        const RemoteSettings shown = *f.program->Fernsteuerung().enteredSettings();
        QCOMPARE(shown, parsed.options.remoteSettings(RemoteSettings::defaultsFor("werkstatt")));
        f.form1().close();
    }
    Fixture next(false);
    next.settings = &s.store;
    next.start();
    QCOMPARE(next.program->Fernsteuerung().enteredSettings(),
             RemoteSettings::defaultsFor("werkstatt"));
    QCOMPARE(next.log.lines().filter(QStringLiteral("connect")), QStringList());
}

void TestRemoteProgram::remoteOptionsThisRunWouldIgnoreEndTheStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QVariantMap>("remembered");
    // Empty where the program starts.
    QTest::addColumn<QString>("error");
    QVariantMap tls = remoteOn();
    tls.insert(QStringLiteral("Fernsteuerung/CheckBox2"), true);
    QVariantMap off = remoteOn();
    off.insert(QStringLiteral("Fernsteuerung/CheckBox1"), false);
    const QString alone = QStringLiteral("%1 gilt nur zusammen mit --mqtt oder mit der im Fenster "
                                         "»Fernsteuerung« eingeschalteten Fernsteuerung, und "
                                         "beides fehlt.");
    QTest::newRow("--mqtt-node, nothing remembered")
        << QStringList{"--mqtt-node", "garage"} << QVariantMap() << alone.arg("--mqtt-node");
    QTest::newRow("--mqtt-password-file, remote control remembered as off")
        << QStringList{"--mqtt-password-file", "/pw"} << off << alone.arg("--mqtt-password-file");
    QTest::newRow("--mqtt-ca, nothing remembered")
        << QStringList{"--mqtt-ca", "/ca.crt"} << QVariantMap() << alone.arg("--mqtt-ca");
    QTest::newRow("--mqtt-node with --defaults, which sets the remembered aside")
        << QStringList{"--mqtt-node", "garage", "--defaults"} << remoteOn()
        << alone.arg("--mqtt-node");
    QTest::newRow("--mqtt-ca, remote control remembered without TLS")
        << QStringList{"--mqtt-ca", "/ca.crt"} << remoteOn()
        << "--mqtt-ca gilt nur für eine Verbindung mit TLS (mqtts://), und die gemerkte "
           "Fernsteuerung verbindet ohne TLS.";
    QTest::newRow("--mqtt-node, remote control remembered as on")
        << QStringList{"--mqtt-node", "garage"} << remoteOn() << "";
    QTest::newRow("--mqtt-ca, remote control remembered with TLS")
        << QStringList{"--mqtt-ca", "/ca.crt"} << tls << "";
}

// A remote option that this run could only ignore ends the start as a usage error does, once
// the remembered settings are known: nothing is written to the port, no window is made.
void TestRemoteProgram::remoteOptionsThisRunWouldIgnoreEndTheStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QVariantMap, remembered);
    QFETCH(QString, error);
    Store s(remembered);
    const CommandLine::Result parsed = CommandLine::parse(QStringList{"velumat"} + arguments);
    QCOMPARE(int(parsed.outcome), int(CommandLine::Outcome::Start));
    Fixture f(false);
    f.settings = &s.store;
    f.options = parsed.options;
    try {
        f.start();
    } catch (const IgnoredOptions& ignored) {
        QCOMPARE(ignored.message(), error);
        QCOMPARE(f.log.lines(), QStringList());
        QCOMPARE(s.store.load(), remembered);
        return;
    }
    QVERIFY2(error.isEmpty(), "the start was not refused");
    QCOMPARE(f.log.lines().filter(QStringLiteral(" connect ")).size(), 1);
}

// Which node holds this program's messages is written at once when it takes one, so that a
// run that is cut off still leaves it for the next run to empty.
void TestRemoteProgram::nodeInUseIsRememberedAtOnce()
{
    Store s(remoteOn());
    QVariantMap values = remoteOn();
    values.insert(QStringLiteral("Fernsteuerung/PublishedNode"), QStringLiteral("keller"));
    QVERIFY(s.store.save(values));
    Fixture f(false);
    f.settings = &s.store;
    f.start();
    QCOMPARE(s.store.load().value(QStringLiteral("Fernsteuerung/PublishedNode")),
             QStringLiteral("keller"));
    f.mqtt.takeFreeNode();
    QVERIFY(f.program->remote().isConnected());
    QCOMPARE(f.log.lines().filter(QStringLiteral("publish velumat/keller/status  retained")).size(),
             1);
    QCOMPARE(s.store.load().value(QStringLiteral("State/PublishedNode")),
             QStringLiteral("werkstatt"));
    f.cutPower();
}

// "Anschlüsse beibehalten" keeps the outputs: the last states go out as they are, then
// "offline".
void TestRemoteProgram::closeBoxEndsWithTheStatesKept()
{
    Store s(remoteOn());
    const auto f = connectedProgram(s);
    f->core().switchboard.toggle(4);
    f->log.clear();
    f->form1().Anschlssebeibehalten1->trigger();
    QStringList expected{cue(0, "Achtung2"),
                         at(0, "confirm Informationen: Wollwn Sie fortfahren? -> Yes")};
    expected << statesAtConnect(0, QStringLiteral("4"), false, false)
             << state(0, QStringLiteral("status"), "offline") << at(0, "disconnect");
    QCOMPARE(timeline(f->log), expected);
}

// The program on the real link and a real broker, its window "Zeitschaltung" open in a modal
// event loop as QDialog::exec() runs it: a command from another client is carried out while the
// window is open.
void TestRemoteProgram::commandInAModalWindowOnARealBroker()
{
    TestBroker broker;
    QVERIFY(broker.start());
    Store s(remoteOn(broker.port()));
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/werkstatt/#")));
    MosquittoLink link;
    Fixture f(false);
    QVERIFY(startOnBroker(f, s, link, client));

    QWidget* modalAtCue = nullptr;
    f.sound.onPlay = [&modalAtCue](const QString&) {
        modalAtCue = QApplication::activeModalWidget();
    };
    f.modality.scripts[QStringLiteral("Time1")] = [&](QDialog& window) {
        window.hide();
        QTimer::singleShot(0, &window, [&client] {
            client.publish(QStringLiteral("velumat/werkstatt/output/3/set"), "ON");
        });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &window, [&] {
            if (f.core().outputs.isOn(3))
                window.close();
        });
        watch.start(10);
        QTimer::singleShot(brokerLimitMs, &window, [&window] { window.close(); });
        window.exec();
    };
    f.form1().Zeitschalter1->trigger();
    QVERIFY(f.core().outputs.isOn(3));
    QCOMPARE(modalAtCue, &f.program->Time1());
    QTRY_VERIFY_WITH_TIMEOUT(client.on(QStringLiteral("velumat/werkstatt/output/3")).contains("ON"),
                             brokerLimitMs);
    f.form1().close();
}

// A hand on an LED button reaches a client of the broker, and the orderly end leaves the last
// states and "offline" there.
void TestRemoteProgram::handToggleReachesARealBroker()
{
    TestBroker broker;
    QVERIFY(broker.start());
    Store s(remoteOn(broker.port()));
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/werkstatt/#")));
    {
        MosquittoLink link;
        Fixture f(false);
        QVERIFY(startOnBroker(f, s, link, client));
        client.clear();
        QTest::mouseClick(f.form1().ledButton(6), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/werkstatt/output/6")),
                                  QStringList{"ON"}, brokerLimitMs);
        f.form1().Anschlsselschen1->trigger();
    }
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/werkstatt/status")),
                              QStringList{"offline"}, brokerLimitMs);
    QCOMPARE(client.on(QStringLiteral("velumat/werkstatt/output/6")),
             (QStringList{"ON", "OFF", "OFF"}));
}

// A broker that kept its retained messages over a power cut of the house holds the claim of a
// run that is gone, beside "online", and no will ever says otherwise. The program asks the
// holder, gets no answer within the limit (virtual time here, the broker real) and takes the
// node.
void TestRemoteProgram::claimLeftOnARealBrokerIsTakenOver()
{
    TestBroker broker;
    QVERIFY(broker.start());
    Store s(remoteOn(broker.port()));
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/werkstatt/#")));
    const QByteArray leftOver = R"({"host":"werkstatt","pid":999999,"token":"f00d"})";
    QVERIFY(client.publish(QStringLiteral("velumat/werkstatt/instance"), leftOver, true));
    QVERIFY(client.publish(QStringLiteral("velumat/werkstatt/status"), "online", true));
    client.clear();
    MosquittoLink link;
    Fixture f(false);
    f.settings = &s.store;
    f.link = &link;
    f.start();
    QVERIFY(QTest::qWaitFor(
        [&client] { return !client.on(QStringLiteral("velumat/werkstatt/ping/f00d")).isEmpty(); },
        brokerLimitMs));
    QVERIFY(!f.program->remote().isConnected());
    f.advance(10000);
    QVERIFY(ownsItsNode(f));
    QTRY_COMPARE_WITH_TIMEOUT(client.on(QStringLiteral("velumat/werkstatt/instance")),
                              QStringList{QString::fromUtf8(f.remoteSelf.claim())}, brokerLimitMs);
    f.form1().Anschlssebeibehalten1->trigger();
}

void TestRemoteProgram::renamedNodeLeavesNothingOnARealBroker_data()
{
    QTest::addColumn<bool>("inTheWindow");
    QTest::newRow("renamed in the window") << true;
    QTest::newRow("started with another --mqtt-node") << false;
}

// Once the node is renamed, in the window or by a start with another --mqtt-node, the broker
// keeps nothing of the old node: Home Assistant shows no device of it.
void TestRemoteProgram::renamedNodeLeavesNothingOnARealBroker()
{
    QFETCH(bool, inTheWindow);
    TestBroker broker;
    QVERIFY(broker.start());
    Store s(remoteOn(broker.port()));
    BrokerClient client;
    QVERIFY(client.watch(broker.port(), QStringLiteral("velumat/werkstatt/#")));
    {
        // Each run's link goes after it, once its last messages are out.
        MosquittoLink link;
        Fixture f(false);
        QVERIFY(startOnBroker(f, s, link, client));
        if (inTheWindow) {
            confirmRemoteWindow(
                f, [](TFernsteuerung& w) { w.Edit6->setText(QStringLiteral("garage")); });
            QVERIFY(ownsItsNode(f));
        }
        f.form1().Anschlssebeibehalten1->trigger();
    }
    if (!inTheWindow) {
        MosquittoLink link;
        Fixture f(false);
        f.options.mqttNode = QStringLiteral("garage");
        f.settings = &s.store;
        f.link = &link;
        f.start();
        QVERIFY(ownsItsNode(f));
        f.form1().Anschlssebeibehalten1->trigger();
    }

    BrokerClient later(QStringLiteral("velumat-later"));
    QVERIFY(later.watch(broker.port(), QStringLiteral("velumat/#")));
    QVERIFY(later.subscribe(QStringLiteral("homeassistant/#")));
    QVERIFY(later.settled());
    QStringList oldNode;
    for (const QString& message : later.messages())
        if (message.section(u' ', 0, 0).contains(QStringLiteral("werkstatt")))
            oldNode << message;
    QCOMPARE(oldNode, QStringList());
    QCOMPARE(later.on(QStringLiteral("velumat/garage/status")),
             QStringList{QStringLiteral("offline retained")});
    const QStringList device =
        later.on(QStringLiteral("homeassistant/device/velumat_garage/config"));
    QCOMPARE(device.size(), 1);
    QVERIFY(device.first().startsWith(u'{') &&
            device.first().endsWith(QStringLiteral("} retained")));
}

QTEST_MAIN(TestRemoteProgram)
#include "tst_remote_program.moc"
