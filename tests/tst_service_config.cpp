/*
 * Writes configuration text to a temporary file, reads it with ServiceConfig::read and checks
 * either the setup that results or the problem text. A file that is taken goes on into an engine:
 * its values are restored into a CoreFixture and saved again, and the saved keys and texts are
 * compared. One table holds files that must be taken, under old and new key names, another files
 * that must be refused. The last test walks the field tables of both row kinds instead of naming
 * the fields. The reader and the fixture's clock get the same locale.
 */
#include "core_fixture.h"
#include "cycle_row.h"
#include "row_settings.h"
#include "service_config.h"
#include "settings_keys.h"
#include "settings_store.h"
#include "test_files.h"
#include "time_row.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The two write dates and times differently, as the time-row cases show: 24.12.26 and 22:00:00 in
// one, 12/24/26 and 10:00:00 PM in the other.
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale american(QLocale::English, QLocale::UnitedStates);

// Reads text as the service's configuration, under locale: the configuration or why not.
std::variant<ServiceConfig, QString> readConfig(const QByteArray& text, const QLocale& locale)
{
    // The directory and its file are removed when this function returns, so the result must not
    // need the file any more. A new directory for each call keeps one case from finding another's
    // file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("velumat.conf"));
    // A failed write comes back like a refused file. A case that expects a setup then fails with
    // this text, and one that expects a problem fails because the text names no key.
    if (!writeFile(file, text))
        return QStringLiteral("not written");
    return ServiceConfig::read(file, QStringLiteral("werkstatt"), locale);
}

// What a configuration sets up, in the file's own form: the address, modes and remote control
// as the service takes them, and each value the engine writes back of what it restored.
QStringList setupOf(const ServiceConfig& config, const QLocale& locale)
{
    // A bool given to arg() becomes 1 or 0, hence lines such as "timeControl=1". A choice other
    // than ClearOutputs is shown as keep. The remote line packs its values together, for example
    // "remote=1 broker.lan:8884 ha keller tls=1 discovery=0".
    QStringList setup{
        QStringLiteral("address=") + config.address.storedText(),
        QStringLiteral("timeControl=%1").arg(config.timeControl),
        QStringLiteral("autoControl=%1").arg(config.autoControl),
        QStringLiteral("onStop=%1")
            .arg(config.onStop == ExitChoice::ClearOutputs ? "clear" : "keep"),
        QStringLiteral("remote=%1 %2:%3 %4 %5 tls=%6 discovery=%7")
            .arg(config.remote.enabled)
            .arg(config.remote.host)
            .arg(config.remote.port)
            .arg(config.remote.user, config.remote.node)
            .arg(config.remote.tls)
            .arg(config.remote.discovery),
    };
    // The locale is set before the values come in, so that restoring and saving both run under it.
    CoreFixture fixture;
    fixture.clock.setLocale(locale);
    fixture.core().restoreSettings(config.values);
    // The expected Port/ and Output lines are compared with what saveSettings writes, not with
    // config.values, so a value that the reader passes on but the engine does not keep is noticed.
    Settings written;
    fixture.core().saveSettings(written);
    for (const QString& key : written.keys())
        setup << key + u'=' + Settings::textOf(written.values().value(key));
    return setup;
}

} // namespace

// The service's configuration: files of earlier versions give the setup they always gave, in the
// file's own form; a value that does not read is named by its section and key; every field of
// both row kinds goes from the file into the engine and back unchanged.
class TestServiceConfig : public QObject {
    Q_OBJECT
private slots:
    void oldFilesGiveTheirSetup_data();
    void oldFilesGiveTheirSetup();
    void badValuesNameTheirKey_data();
    void badValuesNameTheirKey();
    void everyFieldGoesFromTheFileIntoTheEngineAndBack_data();
    void everyFieldGoesFromTheFileIntoTheEngineAndBack();
};

void TestServiceConfig::oldFilesGiveTheirSetup_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("expected");
    // The file holds the address twice, with the dollar sign and without it; the setup must show
    // the form with the sign.
    QTest::newRow("port address") << QByteArray("[Port1]\nPortAddress=$3BC\nEdit1=3BC\n") << german
                                  << QStringList{"address=$3BC"};
    // The old section and key go in and Port/RefreshInterval comes out: saving uses the new names
    // only for what was read under the old ones.
    QTest::newRow("refresh interval") << QByteArray("[Aktualisierung]\nEdit1=25\n") << german
                                      << QStringList{"Port/RefreshInterval=25"};
    QTest::newRow("the service's own keys")
        << QByteArray("[velumatd]\nTimeControl=true\nAutoControl=true\nOnStop=clear\n") << german
        << QStringList{"timeControl=1", "autoControl=1", "onStop=clear"};
    // The numbers of the old controls do not follow the order of the fields: for output 2, Edit6
    // is the run time, Edit4 the rest time and Edit5 the run count.
    QTest::newRow("a cycle row under its control names")
        << QByteArray("[Auto]\nCheckBox2=true\nEdit6=250\nEdit4=750\nEdit5=3\n") << german
        << QStringList{"Output2/Cycle=true", "Output2/RunTime=250", "Output2/RestTime=750",
                       "Output2/RunCount=3"};
    // The empty count must come back as a key with an empty value, not as a missing key. An empty
    // run time of a selected cycle is refused instead, see the table of bad values.
    QTest::newRow("an empty run count: no limit")
        << QByteArray("[Output1]\nCycle=true\nRunTime=200\nRunCount=\n") << german
        << QStringList{"Output1/Cycle=true", "Output1/RunTime=200", "Output1/RunCount="};
    // Edit1 to Edit3 hold their own names, which are no numbers. The file must still be taken, and
    // the empty expected list requires that no Output key is written at all.
    QTest::newRow("an untouched row: the window's design texts, nothing set")
        << QByteArray("[Auto]\nCheckBox1=false\nEdit1=Edit1\nEdit2=Edit2\nEdit3=Edit3\n"
                      "[Time1]\nCheckBox1=false\nCheckBox9=false\nEdit1=00:00:00\n"
                      "Edit13=00.00.00\nEdit25=00:00:00\nEdit23=00.00.00\n")
        << german << QStringList{};
    // For output 3, Edit4 and Edit16 are the time and date of the start, Edit11 and Edit8 those of
    // the end. The two-digit year is taken in this century: 24.12.26 becomes 2026-12-24.
    const QByteArray germanRow = "[Time1]\nCheckBox3=true\nEdit4=22:00:00\nEdit16=24.12.26\n"
                                 "Edit11=06:00:00\nEdit8=25.12.26\n";
    const QStringList isoRow{"Output3/TimeSwitch=true", "Output3/Start=22:00:00",
                             "Output3/StartDate=2026-12-24", "Output3/End=06:00:00",
                             "Output3/EndDate=2026-12-25"};
    QTest::newRow("a German desktop's time row, read in German") << germanRow << german << isoRow;
    // The German form must be understood under other locales too, since the service may run under
    // another one than the desktop that wrote the file.
    QTest::newRow("a German desktop's time row, read in C") << germanRow << QLocale::c() << isoRow;
    QTest::newRow("a German desktop's time row, read in American English")
        << germanRow << american << isoRow;
    // The same moments in American form: "10:00:00 PM" must become 22:00:00 and 12/24/26 must
    // become 2026-12-24. The quotes belong to the file and do not come back in the values.
    QTest::newRow("an American desktop's time row, read in American English")
        << QByteArray("[Time1]\nCheckBox3=true\nEdit4=\"10:00:00 PM\"\nEdit16=12/24/26\n"
                      "Edit11=\"6:00:00 AM\"\nEdit8=12/25/26\n")
        << american << isoRow;
    // The expected date stands nowhere in the file; it is the current day of the fixture's clock,
    // so this row has to change if the fixture starts on another day.
    QTest::newRow("every day")
        << QByteArray("[Time1]\nCheckBox2=true\nCheckBox10=true\nEdit2=07:30:00\n") << german
        << QStringList{"Output2/TimeSwitch=true", "Output2/EveryDay=true", "Output2/Start=07:30:00",
                       // The dates of an every-day row are the day's.
                       "Output2/StartDate=2026-12-15", "Output2/EndDate=2026-12-15"};
    // The values all differ in the expected line where they could be mixed up, such as the user
    // from Edit3 and the node from Edit6.
    QTest::newRow("remote control")
        << QByteArray("[Fernsteuerung]\nCheckBox1=true\nEdit1=broker.lan\nEdit2=8884\n"
                      "CheckBox2=true\nEdit3=ha\nEdit6=keller\nCheckBox3=false\n")
        << german << QStringList{"remote=1 broker.lan:8884 ha keller tls=1 discovery=0"};
    // Each old key has another value than its new one, so the result shows which was taken: $3BC
    // against $278, 100 against 200, clear against keep.
    QTest::newRow("old and new keys: the new ones win")
        << QByteArray("[Port1]\nPortAddress=$3BC\n[Port]\nAddress=$278\n[Auto]\nEdit1=100\n"
                      "[Output1]\nRunTime=200\n[velumatd]\nOnStop=clear\n[Modes]\nOnStop=keep\n")
        << german << QStringList{"address=$278", "Output1/RunTime=200", "onStop=keep"};
    // EF BB BF is the mark in UTF-8. Left in, it would stand in front of the bracket of the first
    // section. The escape \xBF ends at the bracket, which is no hexadecimal digit; a letter from A
    // to F there would be read as part of it.
    QTest::newRow("a byte-order mark before the first section")
        << QByteArray("\xEF\xBB\xBF[Port]\nAddress=$3BC\n") << german
        << QStringList{"address=$3BC"};
}

void TestServiceConfig::oldFilesGiveTheirSetup()
{
    QFETCH(QByteArray, file);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, expected);
    const auto read = readConfig(file, locale);
    // QFAIL leaves the test, so the std::get below is reached only when a configuration was read
    // and cannot throw.
    if (const QString* problem = std::get_if<QString>(&read))
        QFAIL(qPrintable(*problem));
    const QStringList setup = setupOf(std::get<ServiceConfig>(read), locale);
    // Other lines may be in the setup besides the expected ones, because setupOf() reports the
    // address, the modes and the remote control for every file, whether it sets them or not. The
    // stricter check below is therefore limited to the Output lines.
    for (const QString& line : expected)
        QVERIFY2(setup.contains(line), qPrintable(line + u'\n' + setup.join(u'\n')));
    // Nothing set that the file did not set: each row's section holds only its expected keys.
    const QStringList rowValues = setup.filter(QRegularExpression(QStringLiteral("^Output")));
    for (const QString& line : rowValues)
        QVERIFY2(expected.contains(line), qPrintable(line));
}

void TestServiceConfig::badValuesNameTheirKey_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("named");
    QTest::newRow("empty run time of a selected cycle")
        << QByteArray("[Output1]\nCycle=true\nRunTime=\n") << "Zeile 3: [Output1] RunTime = »«";
    QTest::newRow("run time of 0")
        << QByteArray("[Output1]\nCycle=true\nRunTime=0\n") << "[Output1] RunTime = »0«";
    // The window reads such a run count as no limit; in a file it is a slip.
    QTest::newRow("run count that is no number")
        << QByteArray("[Output1]\nCycle=true\nRunTime=200\nRunCount=drei\n")
        << "Zeile 4: [Output1] RunCount = »drei«: erwartet wird eine ganze Zahl von Durchläufen";
    QTest::newRow("run count of 0")
        << QByteArray("[Output1]\nCycle=true\nRunTime=200\nRunCount=0\n")
        << "[Output1] RunCount = »0«";
    QTest::newRow("flag of the wrong kind")
        << QByteArray("[Output1]\nCycle=ja\n") << "Zeile 2: [Output1] Cycle = »ja«";
    QTest::newRow("interval of 0")
        << QByteArray("[Port]\nRefreshInterval=0\n") << "[Port] RefreshInterval = »0«";
    QTest::newRow("negative interval")
        << QByteArray("[Port]\nRefreshInterval=-5\n") << "[Port] RefreshInterval = »-5«";
    QTest::newRow("address that is none")
        << QByteArray("[Port]\nAddress=$37Z\n") << "[Port] Address = »$37Z«";
    QTest::newRow("empty address") << QByteArray("[Port]\nAddress=\n") << "[Port] Address = »«";
    QTest::newRow("time out of range")
        << QByteArray("[Output3]\nTimeSwitch=true\nStart=25:61:00\n") << "[Output3] Start";
    // This date has the right form but is no day of the calendar. The next row is the reverse: a
    // real day in a form that StartDate does not take, although the German locale used here writes
    // dates that way.
    QTest::newRow("date that is none")
        << QByteArray("[Output3]\nTimeSwitch=true\nStartDate=2026-02-30\n")
        << "[Output3] StartDate = »2026-02-30«";
    QTest::newRow("date in a locale's form")
        << QByteArray("[Output3]\nTimeSwitch=true\nStartDate=24.12.26\n")
        << "[Output3] StartDate = »24.12.26«";
    QTest::newRow("weekday that is none")
        << QByteArray("[Output3]\nTimeSwitch=true\nDays=Mon-Fur\n") << "[Output3] Days = »Mon-Fur«";
    // The place is given so that the offset is the only thing wrong; a sun moment without a place
    // is a problem of its own.
    QTest::newRow("offset out of range")
        << QByteArray("[Location]\nLatitude=52.5\nLongitude=13.4\n[Output3]\nTimeSwitch=true\n"
                      "Start=sunset+25:00\n")
        << "[Output3] Start = »sunset+25:00«";
    QTest::newRow("action that is none")
        << QByteArray("[Output3]\nTimeSwitch=true\nAction=maybe\n") << "[Output3] Action = »maybe«";
    QTest::newRow("limit that is no time")
        << QByteArray("[Output3]\nTimeSwitch=true\nStartNotAfter=9pm\n")
        << "[Output3] StartNotAfter = »9pm«";
    // No moment is both after 21:00 and before 18:00. Since neither limit is wrong by itself, the
    // message names the section and its line, not a key.
    QTest::newRow("limits that cannot be met")
        << QByteArray("[Output3]\nTimeSwitch=true\nStartNotBefore=21:00:00\n"
                      "StartNotAfter=18:00:00\n")
        << "Zeile 1: [Output3]: Die Grenzen für Start lassen sich nicht einhalten";
    QTest::newRow("sun moment without a place")
        << QByteArray("[Port]\nAddress=$378\n\n[Output3]\nTimeSwitch=true\nStart=sunset\n")
        << "Zeile 4: [Output3]: Für Sonnenzeiten fehlt der Ort: [Location] Latitude";
    QTest::newRow("latitude out of range")
        << QByteArray("[Location]\nLatitude=91\nLongitude=13.4\n") << "[Location] Latitude = »91«";
    // A missing key has no line, so the message gives that of its section.
    QTest::newRow("longitude missing")
        << QByteArray("[Location]\nLatitude=52.5\n") << "Zeile 1: [Location] Longitude fehlt";
    QTest::newRow("stop setting that is none")
        << QByteArray("[Modes]\nOnStop=vielleicht\n") << "[Modes] OnStop = »vielleicht«";
    QTest::newRow("catch-up setting of the wrong kind")
        << QByteArray("[Modes]\nCatchUp=maybe\n") << "[Modes] CatchUp = »maybe«";
    QTest::newRow("broker port out of range")
        << QByteArray("[Remote]\nPort=70000\n") << "[Remote] Port = »70000«";
    QTest::newRow("node name that is none")
        << QByteArray("[Remote]\nNode=Küche\n") << "[Remote] Node = »Küche«";
    QTest::newRow("misspelt key")
        << QByteArray("[Output3]\nCycle=true\nRunTme=200\n")
        << "Zeile 3: [Output3] RunTme ist kein bekannter Schlüssel; gemeint ist wohl RunTime.";
    // Keys are matched with their case: runtime is not taken for RunTime, only answered with it as
    // the suggestion.
    QTest::newRow("key of another case")
        << QByteArray("[Output3]\nruntime=200\n") << "gemeint ist wohl RunTime";
    QTest::newRow("misspelt section")
        << QByteArray("[Ouptut3]\nCycle=true\n")
        << "Zeile 1: [Ouptut3] ist kein bekannter Abschnitt; gemeint ist wohl [Output3].";
    // The full stop matters. With a suggestion, a semicolon would follow the word Abschnitt, so
    // this row also checks that no similar name is offered.
    QTest::newRow("unknown section")
        << QByteArray("[Garten]\nLicht=an\n") << "Zeile 1: [Garten] ist kein bekannter Abschnitt.";
    // The fragment ends before the punctuation and so leaves open whether a suggestion follows.
    QTest::newRow("output that is none")
        << QByteArray("[Output9]\nCycle=true\n") << "[Output9] ist kein bekannter Abschnitt";
    QTest::newRow("key twice") << QByteArray("[Port]\nAddress=$378\nAddress=$3BC\n")
                               << "Zeile 3: [Port] Address steht zweimal (zuerst in Zeile 2).";
    // RefreshInterval itself appears once; opening the section a second time is enough to be
    // refused.
    QTest::newRow("section twice")
        << QByteArray("[Port]\nAddress=$378\n[Modes]\nCatchUp=true\n[Port]\nRefreshInterval=10\n")
        << "Zeile 5: [Port] steht zweimal (zuerst in Zeile 1).";
    QTest::newRow("key before the first section")
        << QByteArray("Address=$378\n") << "Zeile 1: Address steht vor dem ersten Abschnitt.";
    QTest::newRow("line that is neither")
        << QByteArray("[Port]\nAddress\n") << "Zeile 2: »Address« ist weder";
}

// The first problem is one line naming where it is; nothing of the file is taken.
void TestServiceConfig::badValuesNameTheirKey()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, named);
    const auto read = readConfig(file, german);
    const QString* problem = std::get_if<QString>(&read);
    // A file that was taken gives a null pointer here, and the lines below dereference it.
    QVERIFY2(problem, "the file was taken");
    QVERIFY2(problem->contains(named), qPrintable(*problem));
    QVERIFY(!problem->contains(u'\n'));
}

void TestServiceConfig::everyFieldGoesFromTheFileIntoTheEngineAndBack_data()
{
    // The expected texts are the same under each locale, so neither reading nor saving may let the
    // new keys' form follow the locale.
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("German") << german;
    QTest::newRow("American English") << american;
    QTest::newRow("C") << QLocale::c();
}

// Each field of the cycle row and the time row, walked through their tables, with a value of its
// own: written as the window program writes it, read as the service reads it, restored into an
// engine and written again, it comes back the same.
void TestServiceConfig::everyFieldGoesFromTheFileIntoTheEngineAndBack()
{
    QFETCH(QLocale, locale);
    // Gives a text that the reader takes for this kind of field. The seed makes fields of one kind
    // differ, so that a value landing in another field shows; flags, actions and weekdays have one
    // fixed text.
    const auto fileValue = [](FieldKind kind, int seed) -> QString {
        switch (kind) {
        case FieldKind::Flag:
            return QStringLiteral("true");
        // Starting at 100 keeps the number away from 0, which is refused for run times and run
        // counts.
        case FieldKind::Milliseconds:
        case FieldKind::RunCount:
            return QString::number(100 + seed);
        // Callers pass seeds from 0 to 39, so 10 + seed is 10 to 49: two digits and a valid
        // minute. Seed 7 gives sunset-00:17, seed 8 gives 21:18:00, so both forms of a time are
        // covered.
        case FieldKind::Time:
            return seed % 2 ? QStringLiteral("sunset-00:%1").arg(10 + seed)
                            : QStringLiteral("21:%1:00").arg(10 + seed);
        // The day runs from 1 to 28 and is padded to two digits: seed 5 gives 2027-01-06, seed 28
        // gives 2027-01-01 again.
        case FieldKind::Date:
            return QStringLiteral("2027-01-%1").arg(1 + seed % 28, 2, 10, QLatin1Char('0'));
        case FieldKind::Action:
            return QStringLiteral("toggle");
        case FieldKind::Weekdays:
            return QStringLiteral("Mon-Fri");
        // The last digit of the seed picks an hour from 10 to 19: seed 23 gives 13:00:00.
        case FieldKind::Limit:
            return QStringLiteral("1%1:00:00").arg(seed % 10);
        }
        return {};
    };
    Settings file;
    // The final comparison is for equality, so this file must hold each key that the engine saves,
    // the interval and the place included. The place is also needed because odd seeds give sunset
    // times.
    file.setText(SettingsKeys::refreshInterval(), QStringLiteral("25"));
    file.setText(SettingsKeys::latitude(), QStringLiteral("52.52"));
    file.setText(SettingsKeys::longitude(), QStringLiteral("13.405"));
    // One count runs through all rows and fields. It is raised before use, so the first field gets
    // seed 1, and % 40 limits only the value passed on, not the count.
    int seed = 0;
    for (int n = 1; n <= outputCount; ++n) {
        for (const RowField<CycleRow>& field : CycleRow::fields())
            file.setText(TextKey(field.name(n)), fileValue(field.kind, ++seed % 40));
        // The member is a variant of member pointers, so get_if first makes sure that it points to
        // a bool; std::get would throw on another kind. The skip comes before the seed is raised.
        for (const RowField<TimeRow>& field : TimeRow::fields()) {
            // An every-day row's dates are the day's, not what the file says: its test is
            // another's.
            if (std::get_if<bool TimeRow::*>(&field.member) &&
                std::get<bool TimeRow::*>(field.member) == &TimeRow::everyDay)
                continue;
            file.setText(TextKey(field.name(n)), fileValue(field.kind, ++seed % 40));
        }
    }
    // The limits of each row are met: "not before" 10:00 or later, "not after" 19:00 at most.
    for (int n = 1; n <= outputCount; ++n) {
        // Replaces the seeded lower limit, which could be later than the upper one: 19:00 with
        // 12:00 would be refused. With 10:00:00 each upper limit from 10:00 to 19:00 fits.
        file.setText(TextKey(SettingsKeys::outputSection(n) + QStringLiteral("/StartNotBefore")),
                     QStringLiteral("10:00:00"));
        file.setText(TextKey(SettingsKeys::outputSection(n) + QStringLiteral("/EndNotBefore")),
                     QStringLiteral("10:00:00"));
    }

    const auto read = readConfig(SettingsStore::iniText(file), locale);
    if (const QString* problem = std::get_if<QString>(&read))
        QFAIL(qPrintable(*problem));
    CoreFixture fixture;
    fixture.clock.setLocale(locale);
    fixture.core().restoreSettings(std::get<ServiceConfig>(read).values);
    Settings again;
    fixture.core().saveSettings(again);
    QStringList before;
    for (const QString& key : file.keys())
        before << key + u'=' + Settings::textOf(file.values().value(key));
    QStringList after;
    for (const QString& key : again.keys())
        after << key + u'=' + Settings::textOf(again.values().value(key));
    // Sorted, because the engine need not save its keys in the order of the loops above. Comparing
    // the whole lists catches a lost key, an added one and a changed text alike.
    before.sort();
    after.sort();
    QCOMPARE(after, before);
}

QTEST_GUILESS_MAIN(TestServiceConfig)
#include "tst_service_config.moc"
