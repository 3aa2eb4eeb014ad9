#include "auto_window.h"
#include "fixture.h"
#include "language.h"
#include "log_lines.h"
#include "main_window.h"
#include "port_dialog.h"
#include "refresh_interval_dialog.h"
#include "settings_store.h"
#include "sound_window.h"
#include "test_files.h"
#include "time_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// What the user set survives the end of the program and a power cut: written when a settings
// window closes, a schedule is opened and the program ends, restored at the next start.
class TestRememberedSettings : public QObject {
    Q_OBJECT
private slots:
    void restoresEachRememberedControl_data();
    void restoresEachRememberedControl();
    void restoresAllControlsAtOnce_data();
    void restoresAllControlsAtOnce();
    void keepsTextsExactly_data();
    void keepsTextsExactly();
    void powerCutKeepsWhatOkConfirmed();
    void writtenAtTheNamedMoments_data();
    void writtenAtTheNamedMoments();
    void writtenWhenAScheduleIsOpened();
    void damagedFileGivesDesignDefaults_data();
    void damagedFileGivesDesignDefaults();
    void addressThatIsNoAddressGivesTheDefault_data();
    void addressThatIsNoAddressGivesTheDefault();
    void unwritableFolderIsToldOnce();
    void fileIsReplacedNotRewritten();
    void writeThatCannotBeCompletedLeavesTheOldFile();
    void defaultsIgnoreWhatIsRemembered();
    void everyDayRowsTakeTodaysDate();
    void modeSwitchesStartClear();
    void restoresAFileOfVersion1_0();
    void writesAFileOfVersion1_0InTheNewFormAndKeepsIt();
};

namespace {

// A settings file in a temporary folder and the messages the store tells.
struct Store {
    Store()
        : store(dir.filePath(QStringLiteral("velumat/velumat.conf")),
                [this](const QString& message) { told << message; })
    {
    }

    QString fileName() const { return store.fileName(); }

    QTemporaryDir dir;
    QStringList told;
    SettingsStore store;
};

// A run of the program on the store; the caller sets options before start() if it wants any.
std::unique_ptr<Fixture> runOn(Store& s, bool startNow = true,
                               QDateTime start = Fixture::defaultStart())
{
    auto f = std::make_unique<Fixture>(false, std::move(start));
    f->settings = &s.store;
    if (startNow)
        f->start();
    return f;
}

QDialog& windowNamed(Fixture& f, const QString& name)
{
    Program& p = *f.program;
    const std::array<QDialog*, 5> windows = {&p.Aktualisierung(), &p.Port1(), &p.Auto(), &p.Time1(),
                                             &p.Sound()};
    for (QDialog* window : windows)
        if (window->objectName() == name)
            return *window;
    qFatal("no window %s", qPrintable(name));
}

QWidget* controlNamed(Fixture& f, const QString& window, const QString& control)
{
    return windowNamed(f, window).findChild<QWidget*>(control);
}

// The orderly end through the main window's close box.
void closeMainWindow(Fixture& f)
{
    f.form1().close();
    Fixture::settle();
}

// Opens a settings dialog from the menu, types into its Edit1 and clicks O.K.
void confirmDialog(Fixture& f, QAction* item, const QString& window, const QString& text)
{
    f.modality.scripts[window] = [text](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(text);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        Fixture::settle();
    };
    item->trigger();
}

struct Control {
    QString window;
    QString name;
};

// Every remembered control, by window and name.
QList<Control> rememberedControls()
{
    QList<Control> controls{{QStringLiteral("Aktualisierung"), QStringLiteral("Edit1")},
                            {QStringLiteral("Port1"), QStringLiteral("Edit1")},
                            {QStringLiteral("Sound"), QStringLiteral("CheckBox1")}};
    for (int n = 1; n <= 24; ++n)
        controls.append({QStringLiteral("Auto"), QStringLiteral("Edit%1").arg(n)});
    for (int n = 1; n <= 8; ++n)
        controls.append({QStringLiteral("Auto"), QStringLiteral("CheckBox%1").arg(n)});
    for (int n = 1; n <= 32; ++n)
        controls.append({QStringLiteral("Time1"), QStringLiteral("Edit%1").arg(n)});
    // The every-day boxes CheckBox9 to CheckBox16 have their own test: they change the dates.
    for (int n = 1; n <= 8; ++n)
        controls.append({QStringLiteral("Time1"), QStringLiteral("CheckBox%1").arg(n)});
    return controls;
}

// Gives the control a value that differs from its design default; the same seed gives the
// same value.
void changeControl(QWidget* control, int seed)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(QStringLiteral("Wert %1").arg(seed));
    else
        qobject_cast<QCheckBox*>(control)->toggle();
}

QString stateOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return qobject_cast<QCheckBox*>(control)->isChecked() ? QStringLiteral("checked")
                                                          : QStringLiteral("clear");
}

// The settings file of version 1.0 with a value of its own in every remembered edit, check
// boxes both ticked and clear, and texts that QSettings quotes or escapes. It was written on
// 15.12.26, the fixture's start day, so its every-day rows hold the day's date already.
QString fileOfVersion1_0()
{
    return QFINDTESTDATA("fixtures/velumat-1.0.conf");
}

void copyInto(const QString& from, const Store& s)
{
    QVERIFY(!from.isEmpty());
    QVERIFY(QDir().mkpath(QFileInfo(s.fileName()).absolutePath()));
    QVERIFY(QFile::copy(from, s.fileName()));
}

// The key lines of an INI file, each with its section ("Auto/Edit7=700"), as written.
QStringList iniLines(const QString& fileName)
{
    QStringList lines;
    QString section;
    for (const QString& line : QString::fromUtf8(readFile(fileName)).split(u'\n')) {
        if (line.startsWith(u'['))
            section = line.mid(1, line.size() - 2);
        else if (!line.isEmpty())
            lines << section + u'/' + line;
    }
    return lines;
}

QString portChange(int port, int byte)
{
    return QStringLiteral("port %1 = %2").arg(port).arg(byte);
}

} // namespace

void TestRememberedSettings::restoresEachRememberedControl_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    for (const Control& control : rememberedControls())
        QTest::addRow("%s %s", qPrintable(control.window), qPrintable(control.name))
            << control.window << control.name;
}

void TestRememberedSettings::restoresEachRememberedControl()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    Store s;
    QString designState;
    QString changedState;
    {
        const auto f = runOn(s);
        QWidget* widget = controlNamed(*f, window, control);
        QVERIFY(widget);
        designState = stateOf(widget);
        changeControl(widget, 7);
        changedState = stateOf(widget);
        QVERIFY(changedState != designState);
        closeMainWindow(*f);
    }
    const auto f = runOn(s);
    QCOMPARE(stateOf(controlNamed(*f, window, control)), changedState);
}

void TestRememberedSettings::restoresAllControlsAtOnce_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("German") << "de"
                            << "de";
    // Keys and values do not change with the language of the texts.
    QTest::newRow("written in German, read in English") << "de"
                                                        << "en";
    QTest::newRow("written in English, read in German") << "en"
                                                        << "de";
}

void TestRememberedSettings::restoresAllControlsAtOnce()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    // Every control with a value of its own: no two share a key.
    Store s;
    const QList<Control> controls = rememberedControls();
    QStringList saved;
    {
        Translations translations(written);
        translations.install();
        const auto f = runOn(s);
        for (int i = 0; i < controls.size(); ++i) {
            QWidget* widget = controlNamed(*f, controls[i].window, controls[i].name);
            // Check boxes alternate, so that neither all-checked nor all-clear passes.
            if (qobject_cast<QLineEdit*>(widget) || i % 2 == 0)
                changeControl(widget, i);
            saved << stateOf(widget);
        }
        f->program->Time1().OpenDialog1.setFileName(QStringLiteral("/plan/offen.zct"));
        f->program->Time1().SaveDialog1.setFileName(QStringLiteral("/plan/gespeichert.zct"));
        closeMainWindow(*f);
    }
    Translations translations(read);
    translations.install();
    const auto f = runOn(s);
    QStringList restored;
    for (const Control& control : controls)
        restored << stateOf(controlNamed(*f, control.window, control.name));
    QCOMPARE(restored, saved);
    QCOMPARE(f->program->Time1().OpenDialog1.fileName(), QStringLiteral("/plan/offen.zct"));
    QCOMPARE(f->program->Time1().SaveDialog1.fileName(), QStringLiteral("/plan/gespeichert.zct"));
}

void TestRememberedSettings::keepsTextsExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("comma, read as a list if unquoted") << "1,5";
    QTest::newRow("semicolon starts an INI comment") << "a;b";
    QTest::newRow("equals sign") << "a=b";
    QTest::newRow("quotes") << "\"x\"";
    QTest::newRow("leading and trailing blanks") << "  10 ";
    QTest::newRow("QSettings' own @Variant prefix") << "@Variant(x)";
    QTest::newRow("backslashes") << "C:\\Sounds\\x";
    QTest::newRow("umlauts") << "Größe äöü";
    QTest::newRow("section brackets") << "[General]";
    QTest::newRow("true, a flag's text") << "true";
}

void TestRememberedSettings::keepsTextsExactly()
{
    QFETCH(QString, text);
    Store s;
    {
        const auto f = runOn(s);
        f->program->Auto().Edit13->setText(text);
        f->program->Time1().Edit7->setText(text);
        closeMainWindow(*f);
    }
    const auto f = runOn(s);
    QCOMPARE(f->program->Auto().Edit13->text(), text);
    QCOMPARE(f->program->Time1().Edit7->text(), text);
}

void TestRememberedSettings::powerCutKeepsWhatOkConfirmed()
{
    Store s;
    {
        const auto f = runOn(s);
        confirmDialog(*f, f->form1().PortEinstellungen1, QStringLiteral("Port1"),
                      QStringLiteral("D010"));
        confirmDialog(*f, f->form1().Aktualisierungsintervall1, QStringLiteral("Aktualisierung"),
                      QStringLiteral("20"));
        // Typed into a window that is never closed: lost with the power.
        f->program->Auto().Edit1->setText(QStringLiteral("1000"));
        f->cutPower();
    }
    const auto f = runOn(s);
    QCOMPARE(f->program->port().address().storedText(), QStringLiteral("$D010"));
    QCOMPARE(f->program->Port1().Edit1->text(), QStringLiteral("D010"));
    QCOMPARE(f->program->Aktualisierung().Edit1->text(), QStringLiteral("20"));
    QCOMPARE(f->program->Auto().Edit1->text(), QStringLiteral("Edit1"));
    // The start clears the remembered port before anything else, and nothing at 0x378.
    f->advance(50);
    QCOMPARE(f->log.filtered(QStringLiteral("port ")), QStringList{at(0, portChange(0xD010, 0))});
    QCOMPARE(f->port.writes().first().port, quint16(0xD010));
    for (const RecordingPortDevice::Write& write : f->port.writes())
        QCOMPARE(write.port, quint16(0xD010));
}

void TestRememberedSettings::writtenAtTheNamedMoments_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("written");
    QTest::newRow("Aktualisierung closed") << "Aktualisierungsintervall1" << true;
    QTest::newRow("Port closed") << "PortEinstellungen1" << true;
    QTest::newRow("Automatisierung closed") << "Automatisierung1" << true;
    QTest::newRow("Zeitschaltung closed") << "Zeitschalter1" << true;
    QTest::newRow("Sprachausgabe closed") << "Sprachausgabe1" << true;
    QTest::newRow("Info closed: no setting") << "Info1" << false;
    QTest::newRow("Beenden, Anschlüsse löschen") << "Anschlsselschen1" << true;
    QTest::newRow("Beenden, Anschlüsse beibehalten") << "Anschlssebeibehalten1" << true;
    QTest::newRow("close box") << "" << true;
    QTest::newRow("Alle an: no setting") << "Allean1" << false;
}

void TestRememberedSettings::writtenAtTheNamedMoments()
{
    QFETCH(QString, action);
    QFETCH(bool, written);
    Store s;
    const auto f = runOn(s);
    // The window is closed by its close box, without its O.K.
    f->modality.scripts[QStringLiteral("Sound")] = [](QDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
    };
    f->program->Time1().Edit1->setText(QStringLiteral("12:00:00"));
    QVERIFY(!QFile::exists(s.fileName()));
    if (action.isEmpty())
        f->form1().close();
    else
        f->form1().findChild<QAction*>(action)->trigger();
    Fixture::settle();
    QCOMPARE(QFile::exists(s.fileName()), written);
    if (written) {
        // One whole file replaced the old one; nothing half-written or temporary is left.
        QCOMPARE(QFileInfo(s.fileName())
                     .dir()
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("velumat.conf")});
        const QVariantMap values = s.store.load();
        QCOMPARE(values.value(QStringLiteral("Output1/Start")).toString(),
                 QStringLiteral("12:00:00"));
        QCOMPARE(values.value(QStringLiteral("Sound/Enabled")).toString(),
                 action == QLatin1String("Sprachausgabe1") ? QStringLiteral("false")
                                                           : QStringLiteral("true"));
    }
    QVERIFY(s.told.isEmpty());
}

void TestRememberedSettings::writtenWhenAScheduleIsOpened()
{
    Store s;
    const auto f = runOn(s);
    const QString schedule = s.dir.filePath(QStringLiteral("plan.zct"));
    QByteArray bytes = "07:00:00\r\n";
    QVERIFY(writeFile(schedule, bytes));
    bool writtenWhileOpen = false;
    f->modality.scripts[QStringLiteral("Time1")] = [&](QDialog&) {
        f->prompts.fileNames.enqueue(schedule);
        f->program->Time1().ffnen1->trigger();
        writtenWhileOpen = QFile::exists(s.fileName());
    };
    f->form1().Zeitschalter1->trigger();
    QVERIFY(writtenWhileOpen);
    const QVariantMap values = s.store.load();
    QCOMPARE(values.value(QStringLiteral("Output1/Start")).toString(), QStringLiteral("07:00:00"));
    QCOMPARE(values.value(QStringLiteral("State/OpenedSchedule")).toString(), schedule);
}

void TestRememberedSettings::damagedFileGivesDesignDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folder");
    QByteArray random(4096, '\0');
    QRandomGenerator generator(20261216);
    for (char& byte : random)
        byte = char(generator.bounded(256));
    QTest::newRow("random bytes") << random << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("values of the wrong kind")
        << QByteArray("[Port1]\nPortAddress=@Rect(1 2 3 4)\nEdit1=3BC\n"
                      "[Aktualisierung]\nEdit1=20, 30\n"
                      "[Sound]\nCheckBox1=vielleicht\n"
                      "[Auto]\nEdit1=@ByteArray(1000)\nCheckBox1=1\n"
                      "[Time1]\nCheckBox9=@Size(1 2)\nOpenDialog1=a,b\n")
        << false;
    QTest::newRow("an address not written by the port dialog")
        << QByteArray("[Port1]\nPortAddress=D010\n") << false;
    QTest::newRow("a folder in its place") << QByteArray() << true;
}

void TestRememberedSettings::damagedFileGivesDesignDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    Store s;
    if (folder)
        QVERIFY(QDir().mkpath(s.fileName()));
    else
        QVERIFY(writeFile(s.fileName(), content));

    const auto f = runOn(s);
    // An address that is not taken is told (see the test of that); the rest is not.
    const qsizetype toldAtStart = s.told.size();
    f->advance(50);
    Program& p = *f->program;
    QCOMPARE(p.port().address().storedText(), QStringLiteral("$378"));
    QCOMPARE(f->log.filtered(QStringLiteral("port ")), QStringList{port(0, 0)});
    QCOMPARE(p.Aktualisierung().Edit1->text(), QStringLiteral("10"));
    QVERIFY(p.Sound().CheckBox1->isChecked());
    QCOMPARE(p.Auto().Edit1->text(), QStringLiteral("Edit1"));
    QVERIFY(!p.Auto().CheckBox1->isChecked());
    QVERIFY(!p.Time1().CheckBox9->isChecked());
    QVERIFY(p.Time1().Edit13->isEnabled());
    QCOMPARE(p.Time1().OpenDialog1.fileName(), QString());
    // No error box: the program starts normally.
    QCOMPARE(f->log.filtered(QStringLiteral("error")), QStringList());
    if (content.contains("Edit1=3BC"))
        QCOMPARE(p.Port1().Edit1->text(), QStringLiteral("3BC")); // what could be read
    else
        QCOMPARE(p.Port1().Edit1->text(), QStringLiteral("378"));

    // The next write replaces the damaged file by a sound one; a folder stays in the way.
    confirmDialog(*f, f->form1().PortEinstellungen1, QStringLiteral("Port1"),
                  QStringLiteral("3BC"));
    if (folder) {
        QCOMPARE(s.told.size(), 1);
        return;
    }
    QCOMPARE(s.told.size(), toldAtStart);
    f->cutPower();
    const auto next = runOn(s);
    QCOMPARE(next->program->port().address().storedText(), QStringLiteral("$3BC"));
    QCOMPARE(next->program->Aktualisierung().Edit1->text(), QStringLiteral("10"));
}

void TestRememberedSettings::addressThatIsNoAddressGivesTheDefault_data()
{
    QTest::addColumn<QString>("remembered");
    // As the line on standard error shows it.
    QTest::addColumn<QString>("shown");
    QTest::newRow("a line end an earlier --port took") << "$378\n"
                                                       << "$378\\x0a";
    QTest::newRow("GPIO lines and a line end") << "gpio:gpiochip0:5\n"
                                               << "gpio:gpiochip0:5\\x0a";
    QTest::newRow("no parallel port there") << "$64"
                                            << "$64";
    QTest::newRow("cut to the reset register") << "$10CF9"
                                               << "$10CF9";
    QTest::newRow("not a number") << "$37G"
                                  << "$37G";
    QTest::newRow("a board wrong after the colon") << "hid:ABC"
                                                   << "hid:ABC";
    QTest::newRow("not written by the port dialog") << "D010"
                                                    << "D010";
}

// A damaged or hand-edited file, or one an earlier version wrote with an address it should not
// have taken: the start clears the default port, one line says why, and no error box follows.
void TestRememberedSettings::addressThatIsNoAddressGivesTheDefault()
{
    QFETCH(QString, remembered);
    QFETCH(QString, shown);
    Store s;
    QVERIFY(s.store.save({{QStringLiteral("Port1/PortAddress"), remembered},
                          {QStringLiteral("Port1/Edit1"), QStringLiteral("3BC")}}));
    const auto f = runOn(s);
    f->advance(50);
    QCOMPARE(f->program->port().address().storedText(), QStringLiteral("$378"));
    QCOMPARE(f->log.filtered(QStringLiteral("port ")), QStringList{port(0, 0)});
    QCOMPARE(f->log.filtered(QStringLiteral("error")), QStringList());
    QCOMPARE(s.told, QStringList{QStringLiteral("velumat: Die gemerkte Portadresse »%1« in %2 ist "
                                                "keine Adresse, auf die Velumat schreibt; es gilt "
                                                "die Voreinstellung 378.")
                                     .arg(shown, s.fileName())});
    // The dialog still shows what was typed last.
    QCOMPARE(f->program->Port1().Edit1->text(), QStringLiteral("3BC"));
}

void TestRememberedSettings::unwritableFolderIsToldOnce()
{
    // A folder below a plain file can never be created, not even by root.
    QTemporaryDir dir;
    const QString plainFile = dir.filePath(QStringLiteral("config"));
    QVERIFY(writeFile(plainFile, "not a folder"));
    QStringList told;
    SettingsStore store(plainFile + QStringLiteral("/velumat/velumat.conf"),
                        [&told](const QString& message) { told << message; });
    Fixture f(false);
    f.settings = &store;
    f.start();
    confirmDialog(f, f.form1().PortEinstellungen1, QStringLiteral("Port1"), QStringLiteral("3BC"));
    confirmDialog(f, f.form1().Aktualisierungsintervall1, QStringLiteral("Aktualisierung"),
                  QStringLiteral("20"));
    f.advance(100);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(plainFile), qPrintable(told.first()));
    // Nothing else changes: the settings are in force, no error box appears.
    QCOMPARE(f.program->port().address().storedText(), QStringLiteral("$3BC"));
    QCOMPARE(f.port.lastWrite().port, quint16(0x3BC));
    QCOMPARE(f.log.filtered(QStringLiteral("error")), QStringList());
    closeMainWindow(f);
    QCOMPARE(told.size(), 1);
}

void TestRememberedSettings::fileIsReplacedNotRewritten()
{
    // What the old file held is read through a handle opened before the write: a file
    // replaced in one step leaves that content whole at every moment of the write, a file
    // truncated and written again in place does not.
    Store s;
    QVERIFY(s.store.save({{QStringLiteral("Port1/Edit1"), QStringLiteral("378")}}));
    QFile old(s.fileName());
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray oldContent = old.readAll();
    QVERIFY(oldContent.contains("378"));
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(s.fileName()).constData(), &before), 0);

    QVERIFY(s.store.save({{QStringLiteral("Port1/Edit1"), QStringLiteral("3BC")},
                          {QStringLiteral("Aktualisierung/Edit1"), QStringLiteral("20")}}));
    QVERIFY(old.seek(0));
    QCOMPARE(old.readAll(), oldContent);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(s.fileName()).constData(), &after), 0);
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(s.store.load().value(QStringLiteral("Port1/Edit1")).toString(), QStringLiteral("3BC"));
    QVERIFY(s.told.isEmpty());
}

void TestRememberedSettings::writeThatCannotBeCompletedLeavesTheOldFile()
{
    // A disk that fills up in the middle of the write, made by a limit on the size of the
    // files this process writes: the old file stays as it was, nothing half-written is left
    // beside it, and the failure is told.
    Store s;
    QVERIFY(s.store.save({{QStringLiteral("Port1/Edit1"), QStringLiteral("378")}}));
    const QByteArray oldContent = readFile(s.fileName());
    QVERIFY(oldContent.contains("378"));

    constexpr rlim_t limit = 4096;
    const QVariantMap values = {{QStringLiteral("Time1/Edit1"), QString(4 * limit, u'x')},
                                {QStringLiteral("Port1/Edit1"), QStringLiteral("3BC")}};
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = limit;
    // Beyond the limit a write fails with EFBIG instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = s.store.save(values);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QCOMPARE(readFile(s.fileName()), oldContent);
    QCOMPARE(QFileInfo(s.fileName())
                 .dir()
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("velumat.conf")});
    QCOMPARE(s.told.size(), 1);
}

void TestRememberedSettings::defaultsIgnoreWhatIsRemembered()
{
    Store s;
    {
        const auto f = runOn(s);
        confirmDialog(*f, f->form1().PortEinstellungen1, QStringLiteral("Port1"),
                      QStringLiteral("D010"));
        f->program->Sound().CheckBox1->setChecked(false);
        closeMainWindow(*f);
    }
    {
        const auto f = runOn(s, false);
        f->options.defaults = true;
        f->start();
        QCOMPARE(f->log.filtered(QStringLiteral("port ")), QStringList{port(0, 0)});
        QCOMPARE(f->program->Port1().Edit1->text(), QStringLiteral("378"));
        QVERIFY(f->program->Sound().CheckBox1->isChecked());
        // What this run confirms is remembered afterwards.
        confirmDialog(*f, f->form1().PortEinstellungen1, QStringLiteral("Port1"),
                      QStringLiteral("3BC"));
        f->cutPower();
    }
    const auto f = runOn(s);
    QCOMPARE(f->program->port().address().storedText(), QStringLiteral("$3BC"));
    QVERIFY(f->program->Sound().CheckBox1->isChecked());
}

void TestRememberedSettings::everyDayRowsTakeTodaysDate()
{
    Store s;
    {
        const auto f = runOn(s);
        f->advance(1100); // the date label shows today
        TTime1& time = f->program->Time1();
        time.CheckBox10->setChecked(true);
        QCOMPARE(time.Edit15->text(), QStringLiteral("15.12.26"));
        closeMainWindow(*f);
    }
    // Two days later.
    const auto f = runOn(s, true, Fixture::defaultStart().addDays(2));
    TTime1& time = f->program->Time1();
    QVERIFY(time.CheckBox10->isChecked());
    QCOMPARE(time.Edit15->text(), QStringLiteral("17.12.26"));
    QCOMPARE(time.Edit3->text(), QStringLiteral("17.12.26"));
    QVERIFY(!time.Edit15->isEnabled());
    QVERIFY(!time.Edit3->isEnabled());
    // The other rows are untouched.
    QVERIFY(!time.CheckBox9->isChecked());
    QCOMPARE(time.Edit13->text(), QStringLiteral("00.00.00"));
    QVERIFY(time.Edit13->isEnabled());
    // The label's own date matches the row's from its first tick on.
    f->advance(1100);
    QCOMPARE(f->form1().Label4->text(), time.Edit15->text());
}

void TestRememberedSettings::modeSwitchesStartClear()
{
    Store s;
    {
        const auto f = runOn(s);
        TAuto& automatic = f->program->Auto();
        automatic.Edit1->setText(QStringLiteral("100"));
        automatic.Edit2->setText(QStringLiteral("100"));
        automatic.CheckBox1->setChecked(true);
        TTime1& time = f->program->Time1();
        time.Edit2->setText(QStringLiteral("13:05:11"));
        time.Edit15->setText(QStringLiteral("15.12.26"));
        time.CheckBox2->setChecked(true);
        f->form1().CheckBox9->setChecked(true);
        f->form1().CheckBox10->setChecked(true);
        f->advance(500);
        closeMainWindow(*f);
    }
    const auto f = runOn(s);
    QVERIFY(f->program->Auto().CheckBox1->isChecked());
    QVERIFY(f->program->Time1().CheckBox2->isChecked());
    QVERIFY(!f->form1().CheckBox9->isChecked());
    QVERIFY(!f->form1().CheckBox10->isChecked());
    // Restoring switches nothing, not even at the remembered start moment.
    f->advance(5000);
    QCOMPARE(f->log.filtered(QStringLiteral("port ")), QStringList{port(0, 0)});
    QCOMPARE(f->log.filtered(QStringLiteral("cue")), QStringList());
}

void TestRememberedSettings::restoresAFileOfVersion1_0()
{
    Store s;
    copyInto(fileOfVersion1_0(), s);
    const QVariantMap old = s.store.load();
    // The file holds a key for every remembered control, and for nothing else.
    QStringList keys{QStringLiteral("Port1/PortAddress"), QStringLiteral("Time1/OpenDialog1"),
                     QStringLiteral("Time1/SaveDialog1")};
    QList<Control> controls = rememberedControls();
    for (int n = 9; n <= 16; ++n)
        controls.append({QStringLiteral("Time1"), QStringLiteral("CheckBox%1").arg(n)});
    for (const Control& control : controls)
        keys << control.window + u'/' + control.name;
    keys.sort();
    QCOMPARE(old.keys(), keys);

    QMap<QString, QString> designStates;
    {
        const auto design = std::make_unique<Fixture>();
        for (const Control& control : controls)
            designStates.insert(control.window + u'/' + control.name,
                                stateOf(controlNamed(*design, control.window, control.name)));
    }
    const auto f = runOn(s);
    for (const Control& control : controls) {
        const QString key = control.window + u'/' + control.name;
        QWidget* widget = controlNamed(*f, control.window, control.name);
        const QString value = old.value(key).toString();
        if (qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(stateOf(widget), value);
            QVERIFY2(value != designStates.value(key), qPrintable(key));
        } else {
            QCOMPARE(stateOf(widget), value == QLatin1String("true") ? QStringLiteral("checked")
                                                                     : QStringLiteral("clear"));
        }
    }
    // The texts that the file holds quoted or escaped, read back as typed.
    Program& p = *f->program;
    QCOMPARE(p.Auto().Edit5->text(), QStringLiteral("1,5"));
    QCOMPARE(p.Auto().Edit8->text(), QStringLiteral("  250 "));
    QCOMPARE(p.Auto().Edit17->text(), QStringLiteral("a;b=c"));
    QCOMPARE(p.Auto().Edit20->text(), QStringLiteral("@Variant(x)"));
    QCOMPARE(p.Auto().Edit22->text(), QStringLiteral("\"x\""));
    QCOMPARE(p.Auto().Edit13->text(), QStringLiteral("Größe äöü"));
    QCOMPARE(p.Time1().Edit32->text(), QStringLiteral("C:\\Pläne\\x"));
    QCOMPARE(p.Time1().Edit7->text(), QStringLiteral("12:00, mittags"));
    QCOMPARE(p.Aktualisierung().Edit1->text(), QStringLiteral("25"));
    QVERIFY(!p.Sound().CheckBox1->isChecked());
    QVERIFY(!p.Time1().Edit3->isEnabled()); // an every-day row
    QCOMPARE(p.Time1().OpenDialog1.fileName(), QStringLiteral("/home/anna/Zeitpläne/Woche 1.zct"));
    QCOMPARE(p.Time1().SaveDialog1.fileName(), QStringLiteral("/home/anna/Zeitpläne/Woche, 2.zct"));
    // The address in force is the confirmed one; the edit keeps what was typed after it.
    QCOMPARE(p.port().address().storedText(), QStringLiteral("$3BC"));
    QCOMPARE(p.Port1().Edit1->text(), QStringLiteral("278"));
    f->advance(50);
    QCOMPARE(f->log.filtered(QStringLiteral("port ")), QStringList{at(0, portChange(0x3BC, 0))});
    QCOMPARE(f->port.lastWrite().port, quint16(0x3BC));
}

// The first write puts the new form in the old file's place and keeps the old file beside it,
// byte for byte, once; the new file restores every control as the old one did.
void TestRememberedSettings::writesAFileOfVersion1_0InTheNewFormAndKeepsIt()
{
    Store s;
    copyInto(fileOfVersion1_0(), s);
    const QByteArray old = readFile(fileOfVersion1_0());
    const QList<Control> controls = rememberedControls();
    QStringList fromOld;
    {
        const auto f = runOn(s);
        for (const Control& control : controls)
            fromOld << stateOf(controlNamed(*f, control.window, control.name));
        closeMainWindow(*f);
    }
    const QString kept = SettingsStore::keptOldFileName(s.fileName());
    QCOMPARE(readFile(kept), old);
    const QStringList written = iniLines(s.fileName());
    QVERIFY2(written.contains(QStringLiteral("Port/Address=$3BC")),
             qPrintable(written.join(u'\n')));
    QVERIFY2(written
                 .filter(QRegularExpression(
                     QStringLiteral("^(Auto|Time1|Port1|Aktualisierung|Fernsteuerung)/")))
                 .isEmpty(),
             qPrintable(written.join(u'\n')));
    {
        const auto f = runOn(s);
        QStringList fromNew;
        for (const Control& control : controls)
            fromNew << stateOf(controlNamed(*f, control.window, control.name));
        QCOMPARE(fromNew, fromOld);
        f->program->Auto().Edit1->setText(QStringLiteral("4711"));
        closeMainWindow(*f);
    }
    // Kept once: a later write leaves the kept file alone.
    QCOMPARE(readFile(kept), old);
}

QTEST_MAIN(TestRememberedSettings)
#include "tst_remembered_settings.moc"
