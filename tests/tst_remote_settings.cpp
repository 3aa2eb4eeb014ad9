#include "error_box.h"
#include "event_boundary.h"
#include "event_log.h"
#include "password_file.h"
#include "recording_sound.h"
#include "remote_dialog.h"
#include "remote_settings.h"
#include "scripted_modality.h"
#include "scripted_password_prompt.h"
#include "scripted_prompts.h"
#include "services.h"
#include "test_files.h"
#include "virtual_clock.h"
#include "virtual_timer_engine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>
#include <sys/types.h>

// The remote-control settings: the broker address of the command line, node names, the
// password file and the window "Fernsteuerung".
class TestRemoteSettings : public QObject {
    Q_OBJECT
private slots:
    void brokerAddress_data();
    void brokerAddress();
    void addressWithAPasswordIsNotRepeated_data();
    void addressWithAPasswordIsNotRepeated();
    void nodeNameFromTheHostName_data();
    void nodeNameFromTheHostName();
    void nodeNameCheck_data();
    void nodeNameCheck();
    void outsideTextIsCheckedWhole_data();
    void outsideTextIsCheckedWhole();
    void settingsProblems_data();
    void settingsProblems();
    void passwordFileRights_data();
    void passwordFileRights();
    void passwordFileContents_data();
    void passwordFileContents();
    void passwordFileThatIsNoFile();
    void createdPasswordFileIsTheOwnersOnly();
    void createRefusesWhatCannotBeReadBack_data();
    void createRefusesWhatCannotBeReadBack();
    void windowControlsAreNamed();
    void windowShowsAndReturnsTheSettings();
    void windowOkApplies();
    void windowOkRefuses_data();
    void windowOkRefuses();
    void windowCreatesThePasswordFile();
    void windowPasswordFileCancelled();
    void windowChoosesAFile_data();
    void windowChoosesAFile();
    void windowTakesAPastedBrokerAddress_data();
    void windowTakesAPastedBrokerAddress();
    void windowShowsTheWholeStatus_data();
    void windowShowsTheWholeStatus();
};

namespace {

// The window on fake services; O.K. logs what it applied.
struct WindowRig {
    VirtualTimerEngine engine;
    EventLog log{[this] { return engine.now(); }};
    VirtualClock clock{engine, QDateTime(QDate(2026, 12, 15), QTime(13, 5, 9))};
    ScriptedPrompts prompts{log};
    ScriptedModality modality{log, engine};
    RecordingSound sound{log};
    ErrorBox errors{prompts, QStringLiteral("Velumat")};
    EventBoundary events{errors};
    Services services{{engine, events, clock}, prompts, modality, sound};
    ScriptedPasswordPrompt passwordPrompt{log};
    QList<RemoteSettings> applied;
    TFernsteuerung window{services, passwordPrompt,
                          [this](const RemoteSettings& settings) { applied << settings; }};

    void click(QPushButton* button)
    {
        window.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
    }
};

RemoteSettings full()
{
    RemoteSettings settings;
    settings.enabled = true;
    settings.host = QStringLiteral("broker.lan");
    settings.port = 8884;
    settings.tls = true;
    settings.user = QStringLiteral("ha");
    settings.passwordFile = QStringLiteral("/home/u/.config/velumat/mqtt-passwort");
    settings.caFile = QStringLiteral("/etc/ssl/heim-ca.crt");
    settings.node = QStringLiteral("keller");
    settings.discovery = false;
    return settings;
}

void writeFileWithMode(const QString& path, const QByteArray& contents, mode_t mode)
{
    QVERIFY(writeFile(path, contents));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 0777;
}

} // namespace

void TestRemoteSettings::brokerAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("effectivePort");
    QTest::addColumn<QString>("error");
    const auto notAnAddress = [](const QString& url) {
        return QStringLiteral("»%1« ist keine MQTT-Adresse; erwartet wird "
                              "mqtt://[BENUTZER@]RECHNER[:PORT] oder "
                              "mqtts://[BENUTZER@]RECHNER[:PORT].")
            .arg(url);
    };
    QTest::newRow("host") << "mqtt://broker.lan"
                          << "broker.lan" << 0 << false << "" << 1883 << "";
    QTest::newRow("host and port") << "mqtt://broker.lan:1884"
                                   << "broker.lan" << 1884 << false << "" << 1884 << "";
    QTest::newRow("TLS") << "mqtts://broker.lan"
                         << "broker.lan" << 0 << true << "" << 8883 << "";
    QTest::newRow("TLS with user and port") << "mqtts://ha@broker.lan:8884"
                                            << "broker.lan" << 8884 << true << "ha" << 8884 << "";
    QTest::newRow("address") << "mqtt://192.168.1.20"
                             << "192.168.1.20" << 0 << false << "" << 1883 << "";
    QTest::newRow("IPv6") << "mqtt://[::1]:1883"
                          << "::1" << 1883 << false << "" << 1883 << "";
    QTest::newRow("scheme and host in capitals") << "MQTT://Broker.LAN"
                                                 << "broker.lan" << 0 << false << "" << 1883 << "";
    QTest::newRow("closing slash") << "mqtt://broker.lan/"
                                   << "broker.lan" << 0 << false << "" << 1883 << "";
    for (const char* bad :
         {"broker.lan", "http://broker.lan", "mqtt://", "mqtt://ha@", "mqtt://broker.lan:0",
          "mqtt://broker.lan:65536", "mqtt://broker.lan:x", "mqtt://broker.lan/velumat",
          "mqtt://broker.lan?tls=1", "mqtt://broker lan", ""})
        QTest::newRow(bad) << bad << "" << 0 << false << "" << 1883 << notAnAddress(bad);
}

void TestRemoteSettings::brokerAddress()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, tls);
    QFETCH(QString, user);
    QFETCH(int, effectivePort);
    QFETCH(QString, error);
    RemoteSettings settings;
    settings.node = QStringLiteral("keller");
    QCOMPARE(settings.takeUrl(url), error);
    QCOMPARE(settings.enabled, error.isEmpty());
    QCOMPARE(settings.host, host);
    QCOMPARE(settings.port, port);
    QCOMPARE(settings.tls, tls);
    QCOMPARE(settings.user, user);
    QCOMPARE(settings.effectivePort(), effectivePort);
    QCOMPARE(settings.node, QStringLiteral("keller"));
}

void TestRemoteSettings::addressWithAPasswordIsNotRepeated_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("user and password") << "mqtt://ha:Sesam@broker.lan";
    QTest::newRow("password only") << "mqtts://:Sesam@broker.lan:8883";
    QTest::newRow("and malformed") << "mqtt://ha:Sesam öffne@broker lan/x";
}

void TestRemoteSettings::addressWithAPasswordIsNotRepeated()
{
    QFETCH(QString, url);
    RemoteSettings settings;
    QCOMPARE(settings.takeUrl(url),
             QStringLiteral("Die MQTT-Adresse enthält ein Passwort. Das Passwort gehört nicht in "
                            "die Adresse, sondern in eine Passwortdatei (--mqtt-password-file)."));
    QCOMPARE(settings, RemoteSettings());
}

void TestRemoteSettings::nodeNameFromTheHostName_data()
{
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QString>("node");
    QTest::newRow("plain") << "keller"
                           << "keller";
    QTest::newRow("capitals") << "Keller-PC"
                              << "keller-pc";
    QTest::newRow("domain") << "werkstatt.fritz.box"
                            << "werkstatt_fritz_box";
    QTest::newRow("umlaut and blank") << "Bär 2"
                                      << "b_r_2";
    QTest::newRow("topic characters") << "a+b#c/d"
                                      << "a_b_c_d";
    QTest::newRow("no host name") << ""
                                  << "velumat";
}

void TestRemoteSettings::nodeNameFromTheHostName()
{
    QFETCH(QString, hostName);
    QFETCH(QString, node);
    QCOMPARE(RemoteSettings::nodeNameFor(hostName), node);
    const RemoteSettings defaults = RemoteSettings::defaultsFor(hostName);
    QCOMPARE(defaults.node, node);
    QCOMPARE(RemoteSettings::nodeNameError(node), QString());
    QVERIFY(!defaults.enabled);
    QVERIFY(defaults.discovery);
    QCOMPARE(defaults.effectivePort(), 1883);
}

void TestRemoteSettings::nodeNameCheck_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("valid");
    QTest::newRow("lower case") << "keller" << true;
    QTest::newRow("capitals, digits, _ and -") << "Haus_2-OG" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash: a topic level") << "haus/og" << false;
    QTest::newRow("plus: a wildcard") << "haus+" << false;
    QTest::newRow("hash: a wildcard") << "haus#" << false;
    QTest::newRow("blank") << "haus og" << false;
    QTest::newRow("umlaut") << "küche" << false;
    QTest::newRow("dot") << "haus.og" << false;
}

void TestRemoteSettings::nodeNameCheck()
{
    QFETCH(QString, node);
    QFETCH(bool, valid);
    const QString error = RemoteSettings::nodeNameError(node);
    QCOMPARE(error.isEmpty(), valid);
    if (!valid)
        QCOMPARE(error, node.isEmpty()
                            ? QStringLiteral("Der Knotenname ist leer.")
                            : QStringLiteral("Der Knotenname »%1« ist ungültig: erlaubt sind "
                                             "Buchstaben ohne Umlaute, Ziffern, »_« und »-«.")
                                  .arg(node));
}

void TestRemoteSettings::outsideTextIsCheckedWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("ending");
    const QList<std::pair<const char*, QString>> endings{{"line feed", QStringLiteral("\n")},
                                                         {"carriage return", QStringLiteral("\r")},
                                                         {"tab", QStringLiteral("\t")},
                                                         {"NUL", QString(QChar(u'\0'))}};
    for (const char* kind : {"node", "host", "user", "host in an address", "user in an address"})
        for (const auto& [name, ending] : endings)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(kind), name)))
                << kind << ending;
}

// A valid text with a control character at its end is refused: every check looks at the
// whole text, and the message shows the character as an escape.
void TestRemoteSettings::outsideTextIsCheckedWhole()
{
    QFETCH(QString, kind);
    QFETCH(QString, ending);
    RemoteSettings settings = full();
    settings.passwordFile.clear();
    QString error;
    if (kind == QLatin1String("node")) {
        error = RemoteSettings::nodeNameError(QStringLiteral("keller") + ending);
        settings.node += ending;
    } else if (kind == QLatin1String("host")) {
        error = RemoteSettings::hostNameError(QStringLiteral("broker.lan") + ending);
        settings.host += ending;
    } else if (kind == QLatin1String("user")) {
        error = RemoteSettings::userNameError(QStringLiteral("ha") + ending);
        settings.user += ending;
    } else {
        // As typed or percent-encoded in the address.
        const QString escaped =
            QString::fromLatin1(QUrl::toPercentEncoding(ending)) + QStringLiteral("@broker.lan");
        const QString url = kind == QLatin1String("host in an address")
                                ? QStringLiteral("mqtt://broker.lan") + ending
                                : QStringLiteral("mqtt://ha") + escaped;
        RemoteSettings taken;
        error = taken.takeUrl(url);
        QCOMPARE(taken, RemoteSettings());
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains(ending), qPrintable(error));
        return;
    }
    QVERIFY(!error.isEmpty());
    QVERIFY2(!error.contains(ending), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("\\x")), qPrintable(error));
    QCOMPARE(settings.problem(), error);
}

void TestRemoteSettings::settingsProblems_data()
{
    QTest::addColumn<RemoteSettings>("settings");
    QTest::addColumn<QString>("problem");
    QTest::newRow("all set") << full() << "";
    RemoteSettings noHost = full();
    noHost.host.clear();
    QTest::newRow("no broker") << noHost << "Es ist kein Broker angegeben.";
    RemoteSettings badPort = full();
    badPort.port = 70000;
    QTest::newRow("port too high") << badPort << "Der Port 70000 liegt nicht zwischen 1 und 65535.";
    RemoteSettings noUser = full();
    noUser.user.clear();
    QTest::newRow("password file without user")
        << noUser << "Zur Passwortdatei fehlt der Benutzername.";
    RemoteSettings userOnly = full();
    userOnly.passwordFile.clear();
    QTest::newRow("user without password") << userOnly << "";
    RemoteSettings badNode = full();
    badNode.node = QStringLiteral("haus/og");
    QTest::newRow("bad node") << badNode << RemoteSettings::nodeNameError(badNode.node);
}

void TestRemoteSettings::settingsProblems()
{
    QFETCH(RemoteSettings, settings);
    QFETCH(QString, problem);
    QCOMPARE(settings.problem(), problem);
}

void TestRemoteSettings::passwordFileRights_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0600") << 0600 << true;
    QTest::newRow("0400") << 0400 << true;
    QTest::newRow("0620: others may write, not read") << 0620 << true;
    QTest::newRow("0640") << 0640 << false;
    QTest::newRow("0604") << 0604 << false;
    QTest::newRow("0644") << 0644 << false;
    QTest::newRow("0666") << 0666 << false;
}

void TestRemoteSettings::passwordFileRights()
{
    QFETCH(int, mode);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("passwort"));
    writeFileWithMode(path, "Sesam\n", mode_t(mode));
    const PasswordFile::Contents contents = PasswordFile::read(path);
    if (accepted) {
        QCOMPARE(contents.error, QString());
        QCOMPARE(contents.password, QByteArray("Sesam"));
        return;
    }
    QCOMPARE(contents.password, QByteArray());
    QCOMPARE(contents.error,
             QStringLiteral("Die Passwortdatei »%1« ist für andere lesbar (Rechte %2) und wird "
                            "deshalb nicht verwendet. Abhilfe: chmod 600 %1")
                 .arg(path, QString::number(mode, 8)));
    QVERIFY(!contents.error.contains(QStringLiteral("Sesam")));
}

void TestRemoteSettings::passwordFileContents_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("one line") << QByteArray("Sesam öffne dich\n") << QByteArray("Sesam öffne dich");
    QTest::newRow("no line end") << QByteArray("Sesam") << QByteArray("Sesam");
    QTest::newRow("Windows line end") << QByteArray("Sesam\r\n") << QByteArray("Sesam");
    QTest::newRow("further lines ignored") << QByteArray("Sesam\nzweite\n") << QByteArray("Sesam");
    QTest::newRow("blanks belong to it") << QByteArray(" Sesam \n") << QByteArray(" Sesam ");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("empty first line") << QByteArray("\nSesam\n") << QByteArray();
    QTest::newRow("first line too long") << QByteArray(5000, 'x') << QByteArray();
}

void TestRemoteSettings::passwordFileContents()
{
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, password);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("passwort"));
    writeFileWithMode(path, contents, 0600);
    const PasswordFile::Contents read = PasswordFile::read(path);
    QCOMPARE(read.password, password);
    QCOMPARE(read.error.isEmpty(), !password.isEmpty());
}

void TestRemoteSettings::passwordFileThatIsNoFile()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Returns at once, though no one writes to the pipe.
    QCOMPARE(PasswordFile::read(fifo).error,
             QStringLiteral("»%1« ist keine gewöhnliche Datei.").arg(fifo));
    QCOMPARE(PasswordFile::read(dir.path()).error,
             QStringLiteral("»%1« ist keine gewöhnliche Datei.").arg(dir.path()));
    QVERIFY(PasswordFile::read(dir.filePath(QStringLiteral("fehlt")))
                .error.startsWith(QStringLiteral("Die Passwortdatei »%1« lässt sich nicht lesen: ")
                                      .arg(dir.filePath(QStringLiteral("fehlt")))));
    QCOMPARE(PasswordFile::read(QString()).error,
             QStringLiteral("Es ist keine Passwortdatei angegeben."));
}

void TestRemoteSettings::createdPasswordFileIsTheOwnersOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("passwort"));
    QCOMPARE(PasswordFile::create(path, QStringLiteral("Sesam öffne dich")), QString());
    QCOMPARE(modeOf(path), mode_t(0600));
    QCOMPARE(readFile(path), QStringLiteral("Sesam öffne dich\n").toUtf8());

    // A file that was there with wider rights is narrowed and replaced.
    writeFileWithMode(path, "altes Passwort, viel länger\n", 0644);
    QCOMPARE(PasswordFile::create(path, QStringLiteral("neu")), QString());
    QCOMPARE(modeOf(path), mode_t(0600));
    QCOMPARE(PasswordFile::read(path).password, QByteArray("neu"));

    QVERIFY(
        PasswordFile::create(dir.filePath(QStringLiteral("fehlt/passwort")), QStringLiteral("x"))
            .startsWith(QStringLiteral("Die Passwortdatei »%1« lässt sich nicht anlegen: ")
                            .arg(dir.filePath(QStringLiteral("fehlt/passwort")))));
}

void TestRemoteSettings::createRefusesWhatCannotBeReadBack_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << ""
                           << "Das Passwort ist leer.";
    QTest::newRow("line break") << "Sesam\nöffne"
                                << "Das Passwort darf keinen Zeilenumbruch enthalten.";
    QTest::newRow("carriage return") << "Sesam\r"
                                     << "Das Passwort darf keinen Zeilenumbruch enthalten.";
}

void TestRemoteSettings::createRefusesWhatCannotBeReadBack()
{
    QFETCH(QString, password);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("passwort"));
    QCOMPARE(PasswordFile::create(path, password), error);
    QVERIFY(!QFile::exists(path));
}

void TestRemoteSettings::windowControlsAreNamed()
{
    WindowRig rig;
    QCOMPARE(rig.window.objectName(), QStringLiteral("Fernsteuerung"));
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("Fernsteuerung"));
    const QList<QPair<QWidget*, QString>> named{
        {rig.window.CheckBox1, "MQTT verwenden"},
        {rig.window.Edit1, "Broker-Adresse"},
        {rig.window.Edit2, "Port"},
        {rig.window.CheckBox2, "TLS (verschlüsselt)"},
        {rig.window.Edit3, "Benutzername"},
        {rig.window.Edit4, "Passwortdatei"},
        {rig.window.Button4, "Passwortdatei wählen"},
        {rig.window.Button2, "Passwortdatei anlegen"},
        {rig.window.Edit5, "CA-Datei für TLS"},
        {rig.window.Button3, "CA-Datei wählen"},
        {rig.window.Edit6, "Knotenname"},
        {rig.window.CheckBox3, "Home Assistant Erkennung"},
        {rig.window.Label8, "Verbindungsstatus"},
        {rig.window.Button1, "O.K."},
    };
    for (const auto& [control, name] : named)
        QCOMPARE(control->accessibleName(), name);
    // Every control a user can reach carries a name.
    for (const QWidget* control : rig.window.findChildren<QWidget*>())
        if (control->focusPolicy() != Qt::NoFocus)
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    QCOMPARE(rig.window.CheckBox1->text(), QStringLiteral("MQTT verwenden"));
    QCOMPARE(rig.window.CheckBox3->text(), QStringLiteral("Home Assistant Erkennung"));
    QVERIFY(rig.window.CheckBox3->isChecked());
    QVERIFY(!rig.window.CheckBox1->isChecked());
}

void TestRemoteSettings::windowShowsAndReturnsTheSettings()
{
    WindowRig rig;
    QCOMPARE(rig.window.enteredSettings()->discovery, true);
    rig.window.setSettings(full());
    QCOMPARE(rig.window.Edit1->text(), QStringLiteral("broker.lan"));
    QCOMPARE(rig.window.Edit2->text(), QStringLiteral("8884"));
    QCOMPARE(rig.window.enteredSettings(), full());

    // The standard port shows as a hint that follows the TLS box.
    RemoteSettings standard = full();
    standard.port = 0;
    standard.tls = false;
    rig.window.setSettings(standard);
    QCOMPARE(rig.window.Edit2->text(), QString());
    QCOMPARE(rig.window.Edit2->placeholderText(), QStringLiteral("1883"));
    rig.window.CheckBox2->setChecked(true);
    QCOMPARE(rig.window.Edit2->placeholderText(), QStringLiteral("8883"));
    QCOMPARE(rig.window.enteredSettings()->port, 0);

    rig.window.showStatus(QStringLiteral("getrennt, neuer Versuch in 4 s"));
    QCOMPARE(rig.window.Label8->text(), QStringLiteral("getrennt, neuer Versuch in 4 s"));
}

void TestRemoteSettings::windowOkApplies()
{
    WindowRig rig;
    rig.window.show();
    QTest::keyClick(rig.window.CheckBox1, Qt::Key_Space);
    QTest::keyClicks(rig.window.Edit1, QStringLiteral(" broker.lan "));
    QTest::keyClicks(rig.window.Edit2, QStringLiteral("1884"));
    QTest::keyClicks(rig.window.Edit3, QStringLiteral("ha"));
    QTest::keyClicks(rig.window.Edit4, QStringLiteral("/home/u/passwort"));
    QTest::keyClicks(rig.window.Edit6, QStringLiteral("keller"));
    rig.click(rig.window.Button1);
    QVERIFY(!rig.window.isVisible());
    RemoteSettings expected;
    expected.enabled = true;
    expected.host = QStringLiteral("broker.lan");
    expected.port = 1884;
    expected.user = QStringLiteral("ha");
    expected.passwordFile = QStringLiteral("/home/u/passwort");
    expected.node = QStringLiteral("keller");
    QCOMPARE(rig.applied, QList<RemoteSettings>{expected});

    // Switched off, whatever else is set is kept for later.
    rig.window.setSettings(RemoteSettings());
    rig.click(rig.window.Button1);
    QCOMPARE(rig.applied.size(), 2);
    QCOMPARE(rig.applied.last(), RemoteSettings());
}

void TestRemoteSettings::windowOkRefuses_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("error");
    QTest::newRow("no broker") << ""
                               << ""
                               << "keller"
                               << "Es ist kein Broker angegeben.";
    QTest::newRow("port not a number") << "broker.lan"
                                       << "18x3"
                                       << "keller"
                                       << "Der Port »18x3« ist keine Zahl von 1 bis 65535.";
    QTest::newRow("port 0") << "broker.lan"
                            << "0"
                            << "keller"
                            << "Der Port »0« ist keine Zahl von 1 bis 65535.";
    QTest::newRow("no node") << "broker.lan"
                             << ""
                             << ""
                             << "Der Knotenname ist leer.";
    QTest::newRow("bad node") << "broker.lan"
                              << ""
                              << "haus/og"
                              << RemoteSettings::nodeNameError(QStringLiteral("haus/og"));
}

void TestRemoteSettings::windowOkRefuses()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, node);
    QFETCH(QString, error);
    WindowRig rig;
    rig.window.CheckBox1->setChecked(true);
    rig.window.Edit1->setText(host);
    rig.window.Edit2->setText(port);
    rig.window.Edit6->setText(node);
    rig.click(rig.window.Button1);
    QCOMPARE(rig.log.lines(), QStringList{QStringLiteral("t=0 error Velumat: ") + error});
    QVERIFY(rig.window.isVisible());
    QVERIFY(rig.applied.isEmpty());
}

void TestRemoteSettings::windowCreatesThePasswordFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velumat/mqtt-passwort"));
    WindowRig rig;
    rig.prompts.fileNames.enqueue(path);
    rig.passwordPrompt.answers.enqueue(QStringLiteral("Sesam öffne dich"));
    rig.click(rig.window.Button2);
    QCOMPARE(rig.window.Edit4->text(), path);
    QCOMPARE(modeOf(path), mode_t(0600));
    QCOMPARE(PasswordFile::read(path).password, QStringLiteral("Sesam öffne dich").toUtf8());
    QCOMPARE(rig.log.lines().size(), 2);
    QVERIFY(rig.log.lines()[0].startsWith(QStringLiteral("t=0 save dialog [Alle Dateien (*)] ")));
    QVERIFY(rig.log.lines()[0].endsWith(QStringLiteral("/mqtt-passwort")));
    QCOMPARE(rig.log.lines()[1], QStringLiteral("t=0 password asked"));

    // With a file named, only the password is asked for, and the file gets the new one.
    rig.log.clear();
    rig.passwordPrompt.answers.enqueue(QStringLiteral("neu"));
    rig.click(rig.window.Button2);
    QCOMPARE(rig.log.lines(), QStringList{QStringLiteral("t=0 password asked")});
    QCOMPARE(PasswordFile::read(path).password, QByteArray("neu"));

    // A password that could not be read back is refused in the error box.
    rig.log.clear();
    rig.passwordPrompt.answers.enqueue(QString());
    rig.click(rig.window.Button2);
    QCOMPARE(rig.log.lines(), (QStringList{QStringLiteral("t=0 password asked"),
                                           QStringLiteral("t=0 error Velumat: Das Passwort ist "
                                                          "leer.")}));
    QCOMPARE(PasswordFile::read(path).password, QByteArray("neu"));
}

void TestRemoteSettings::windowPasswordFileCancelled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mqtt-passwort"));
    WindowRig rig;
    // No file name chosen: nothing asked, nothing written.
    rig.click(rig.window.Button2);
    QCOMPARE(rig.window.Edit4->text(), QString());
    // No password given.
    rig.prompts.fileNames.enqueue(path);
    rig.click(rig.window.Button2);
    QCOMPARE(rig.window.Edit4->text(), QString());
    QVERIFY(!QFile::exists(path));
    QCOMPARE(rig.log.lines().filter(QStringLiteral("password asked")).size(), 1);
}

void TestRemoteSettings::windowChoosesAFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the CA file") << "CA"
                                 << "/etc/ssl/alt.crt"
                                 << "/etc/ssl/heim-ca.crt";
    QTest::newRow("the password file") << "password"
                                       << "/home/u/alt"
                                       << "/home/u/.config/velumat/mqtt-passwort";
}

// "Wählen…" beside a file's field opens the open dialog on the name in the field and takes the
// chosen one; cancelled, the field keeps its name.
void TestRemoteSettings::windowChoosesAFile()
{
    QFETCH(QString, file);
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    WindowRig rig;
    const bool ca = file == QLatin1String("CA");
    QLineEdit* edit = ca ? rig.window.Edit5 : rig.window.Edit4;
    QPushButton* button = ca ? rig.window.Button3 : rig.window.Button4;
    QCOMPARE(button->text(), QStringLiteral("Wählen…"));
    edit->setText(before);
    rig.prompts.fileNames.enqueue(chosen);
    rig.click(button);
    QCOMPARE(edit->text(), chosen);
    rig.click(button);
    QCOMPARE(edit->text(), chosen);
    QCOMPARE(rig.log.lines(), (QStringList{QStringLiteral("t=0 open dialog ") + before,
                                           QStringLiteral("t=0 open dialog ") + chosen}));
}

void TestRemoteSettings::windowTakesAPastedBrokerAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("error");
    QTest::newRow("mqtt:// with a port") << "mqtt://broker.lan:1884"
                                         << "broker.lan" << 1884 << false << "ha"
                                         << "";
    QTest::newRow("mqtts:// with a user, pasted with blanks") << " mqtts://gast@broker.lan "
                                                              << "broker.lan" << 0 << true << "gast"
                                                              << "";
    QTest::newRow("not an address")
        << "http://broker.lan"
        << "" << 0 << false << ""
        << "»http://broker.lan« ist keine MQTT-Adresse; erwartet wird "
           "mqtt://[BENUTZER@]RECHNER[:PORT] oder mqtts://[BENUTZER@]RECHNER[:PORT].";
    QTest::newRow("with a password")
        << "mqtt://ha:Sesam@broker.lan"
        << "" << 0 << false << ""
        << "Die MQTT-Adresse enthält ein Passwort. Das Passwort gehört nicht in die Adresse, "
           "sondern in eine Passwortdatei (--mqtt-password-file).";
}

// A broker address pasted into the broker field is read as the address it is: host, port, TLS
// and user go to their fields, what the address does not name keeps its field, and the port
// given before gives way to the address's own (or to its standard port).
void TestRemoteSettings::windowTakesAPastedBrokerAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, tls);
    QFETCH(QString, user);
    QFETCH(QString, error);
    WindowRig rig;
    RemoteSettings before;
    before.enabled = true;
    before.port = 1999;
    before.user = QStringLiteral("ha");
    before.node = QStringLiteral("keller");
    rig.window.setSettings(before);
    rig.window.Edit1->setText(typed);
    rig.click(rig.window.Button1);
    if (!error.isEmpty()) {
        QCOMPARE(rig.log.lines(), QStringList{QStringLiteral("t=0 error Velumat: ") + error});
        QVERIFY(rig.applied.isEmpty());
        QVERIFY(rig.window.isVisible());
        return;
    }
    RemoteSettings expected = before;
    expected.host = host;
    expected.port = port;
    expected.tls = tls;
    expected.user = user;
    QCOMPARE(rig.applied, QList<RemoteSettings>{expected});
    QCOMPARE(rig.window.Edit1->text(), host);
}

void TestRemoteSettings::windowShowsTheWholeStatus_data()
{
    QTest::addColumn<QString>("status");
    const QString longestHost = QString(64, u'b') + QStringLiteral("…");
    QTest::newRow("TLS refused for the longest host shown")
        << QStringLiteral("TLS-Prüfung fehlgeschlagen (das Zertifikat des Brokers gilt nicht für "
                          "»%1«), neuer Versuch in 60 s")
               .arg(longestHost);
    QTest::newRow("node held by a program on the longest host shown")
        << QStringLiteral("Knoten »%1« wird schon von Velumat auf »%2« (Prozess 4194304) "
                          "verwendet; warte, bis er frei wird")
               .arg(QString(64, u'k'), longestHost);
    const QString path = QStringLiteral("/home/benutzer/.config/velumat/") + QString(80, u'p');
    QTest::newRow("password file open to others, with a long path")
        << QStringLiteral("Die Passwortdatei »%1« ist für andere lesbar (Rechte 644) und wird "
                          "deshalb nicht verwendet. Abhilfe: chmod 600 %1")
               .arg(path);
}

// However long the status, the window shows all of it: it grows rather than cut off the last
// lines, which tell when the next attempt comes. The statuses are the longest the program
// makes: outside names are cut to 64 characters, but a path is shown whole.
void TestRemoteSettings::windowShowsTheWholeStatus()
{
    QFETCH(QString, status);
    WindowRig rig;
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    rig.window.showStatus(status);
    QCoreApplication::processEvents();
    QLabel* label = rig.window.Label8;
    QCOMPARE(label->text(), status);
    QVERIFY2(label->height() >= label->heightForWidth(label->width()),
             qPrintable(QStringLiteral("%1 px of %2")
                            .arg(label->height())
                            .arg(label->heightForWidth(label->width()))));
    // A word too long for a line (a path, a host name) widens the window.
    QVERIFY(label->width() >= label->minimumSizeHint().width());
    QVERIFY(rig.window.rect().contains(label->geometry()));
    QVERIFY(rig.window.StatusBar1->geometry().top() >= label->geometry().bottom());
}

QTEST_MAIN(TestRemoteSettings)
#include "tst_remote_settings.moc"
