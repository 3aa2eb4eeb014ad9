/*
 * Checks text such as "sunset-00:30" in four table-driven tests: what it reads as, what is refused
 * and with which words, what merely resembles it, and which moment it gives on a day at a place.
 * Qt Test calls each function ending in _data first, then runs its partner once per row, so the
 * rows hold the cases and the partner holds the checks. The tests share no state; the reading and
 * moment tests both get their value through one helper.
 */
#include "parse_outcome.h"
#include "sun_time.h"

#include <QTest>
#include <cstdlib>

// QTest::addColumn and QFETCH handle column types through the metatype system. The macro has to
// stand outside every namespace.
Q_DECLARE_METATYPE(SunEvent)

namespace {

// The result can be empty, so a caller checks it before dereferencing.
std::optional<SunTime> parsed(const QString& text)
{
    return parsedValue(SunTime::parse(text), text);
}

} // namespace

// What a user writes instead of a clock time: an event of the sun and an offset from it.
class TestSunTime : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void refused_data();
    void refused();
    void looksLikeSunTime_data();
    void looksLikeSunTime();
    void moment_data();
    void moment();
};

void TestSunTime::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SunEvent>("event");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("sunrise") << "sunrise" << SunEvent::Sunrise << 0 << "sunrise";
    QTest::newRow("sunset") << "Sunset" << SunEvent::Sunset << 0 << "sunset";
    QTest::newRow("dawn") << "DAWN" << SunEvent::Dawn << 0 << "dawn";
    QTest::newRow("dusk") << "dusk" << SunEvent::Dusk << 0 << "dusk";
    // Offsets are signed seconds: 30 minutes before is -(30 * 60) = -1800.
    QTest::newRow("before") << "sunset-00:30" << SunEvent::Sunset << -1800 << "sunset-00:30";
    QTest::newRow("after") << "sunrise+00:15" << SunEvent::Sunrise << 900 << "sunrise+00:15";
    QTest::newRow("hours") << "Dawn+01:05" << SunEvent::Dawn << 3900 << "dawn+01:05";
    // 23 * 3600 + 59 * 60 = 86340, one minute short of a full day.
    QTest::newRow("largest") << "dusk-23:59" << SunEvent::Dusk << -86'340 << "dusk-23:59";
    QTest::newRow("blanks") << "  sunset - 00:30 " << SunEvent::Sunset << -1800 << "sunset-00:30";
    // A zero offset leaves no trace in the canonical text, so both signs end up equal to the bare
    // event.
    QTest::newRow("zero after") << "sunset+00:00" << SunEvent::Sunset << 0 << "sunset";
    QTest::newRow("zero before") << "sunrise-00:00" << SunEvent::Sunrise << 0 << "sunrise";
}

// The event and offset read, the text in files, and that this text reads as the same again.
void TestSunTime::read()
{
    QFETCH(QString, text);
    QFETCH(SunEvent, event);
    QFETCH(int, offset);
    QFETCH(QString, canonical);

    const std::optional<SunTime> read = parsed(text);
    QVERIFY(read);
    const SunTime time = *read;
    QCOMPARE(time.event(), event);
    QCOMPARE(time.offsetSeconds(), offset);
    QCOMPARE(time.text(), canonical);
    // An empty optional never equals a value, so a canonical text that fails to parse fails here
    // too.
    QVERIFY(parsed(canonical) == time);
    // Equality has to hold for the rows "before" and "blanks" and fail for the others, including
    // plain sunset, which differs in the offset alone.
    QCOMPARE(time == SunTime(SunEvent::Sunset, -1800), canonical == u"sunset-00:30");
}

void TestSunTime::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("named");

    const QString events = QStringLiteral("sunrise, sunset, dawn und dusk");
    QTest::newRow("misspelt") << "sunsett" << QStringList{"„sunsett“", events};
    // Only the word before the sign is quoted, since the offset itself is well formed.
    QTest::newRow("misspelt with offset") << "sunsett-00:30" << QStringList{"„sunsett“", events};
    QTest::newRow("German") << "Sonnenuntergang" << QStringList{"„Sonnenuntergang“", events};
    QTest::newRow("clock time") << "12:00" << QStringList{"„12:00“", events};
    QTest::newRow("empty") << " " << QStringList{"kein Sonnenereignis angegeben", events};
    QTest::newRow("hours beyond 23") << "sunset+25:00" << QStringList{"„+25:00“", "00 und 23"};
    QTest::newRow("minutes beyond 59") << "dusk-00:60" << QStringList{"„-00:60“", "00 und 59"};
    QTest::newRow("one digit each") << "sunset+0:3" << QStringList{"„+0:3“", "HH:MM"};
    QTest::newRow("no minutes") << "sunset+1" << QStringList{"„+1“", "HH:MM"};
    QTest::newRow("sign alone") << "sunrise-" << QStringList{"„-“", "HH:MM"};
    QTest::newRow("seconds") << "sunrise-00:10:00" << QStringList{"„-00:10:00“", "HH:MM"};
    // These are full-width Unicode digits, which QChar::isDigit would accept; the format takes
    // ASCII digits only.
    QTest::newRow("other digits") << "dawn+０１:００" << QStringList{"„+０１:００“", "HH:MM"};
    QTest::newRow("no sign") << "sunset 00:30" << QStringList{"„sunset“", "„00:30“", "+00:30"};
    QTest::newRow("other sign") << "sunset*00:30" << QStringList{"„*00:30“", "+00:30"};
    // The escape character is expected in the message as the four visible characters \x1b, not
    // raw.
    QTest::newRow("control character") << "dusk\t+00:30\x1b" << QStringList{"„+00:30\\x1b“"};
}

// The message names the part that is wrong and what would be right.
void TestSunTime::refused()
{
    QFETCH(QString, text);
    QFETCH(QStringList, named);

    const QString problem = refusalProblem(SunTime::parse(text), named);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestSunTime::looksLikeSunTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sunTime");

    QTest::newRow("sunrise") << "sunrise" << true;
    QTest::newRow("with offset and blanks") << " Sunset-00:30" << true;
    // This row and "bad offset" are texts that parse refuses: the event name at the start is
    // enough here.
    QTest::newRow("misspelt at the end") << "sunsett" << true;
    QTest::newRow("bad offset") << "dusk+25:00" << true;
    QTest::newRow("capitals") << "DAWN" << true;
    QTest::newRow("clock time") << "22:00:00" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("part of a word") << "sun" << false;
    QTest::newRow("misspelt at the start") << "snset" << false;
}

void TestSunTime::looksLikeSunTime()
{
    QFETCH(QString, text);
    QFETCH(bool, sunTime);

    QCOMPARE(SunTime::looksLikeSunTime(text), sunTime);
}

void TestSunTime::moment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDateTime>("moment");

    const QTimeZone oslo("Europe/Oslo");
    QTest::newRow("half an hour before sunset")
        << "sunset-00:30" << QDate(2025, 3, 20) << QDateTime({2025, 3, 20}, {17, 32, 26}, oslo);
    QTest::newRow("a quarter after dawn")
        << "dawn+00:15" << QDate(2025, 12, 21) << QDateTime({2025, 12, 21}, {9, 46, 24}, oslo);
    // Summer time begins in this zone on this day, before sunrise, so 05:57:06 plus 01:20 gives
    // 07:17:06 at UTC+2.
    QTest::newRow("after sunrise, into the next hour")
        << "sunrise+01:20" << QDate(2025, 3, 30) << QDateTime({2025, 3, 30}, {7, 17, 6}, oslo);
    // A default QDateTime is invalid and stands for no moment.
    QTest::newRow("no sunset on a polar day")
        << "sunset-00:30" << QDate(2025, 6, 21) << QDateTime();
}

// The event's moment moved by the offset, in the zone, at Tromsø; none where the event does not
// happen that day.
void TestSunTime::moment()
{
    QFETCH(QString, text);
    QFETCH(QDate, day);
    QFETCH(QDateTime, moment);

    const Place tromso{69.65, 18.96};
    const QTimeZone oslo("Europe/Oslo");
    const std::optional<SunTime> time = parsed(text);
    QVERIFY(time);
    const std::optional<QDateTime> result = time->on(day, tromso, oslo);
    QCOMPARE(result.has_value(), moment.isValid());
    if (!result)
        return;
    // secsTo compares instants whatever their zones, so the tolerance check below would not notice
    // a wrong zone.
    QCOMPARE(result->timeZone(), oslo);
    // The moments without the offset are those of the reference table of tst_sun_moments.
    QVERIFY2(std::abs(result->secsTo(moment)) <= 60, qPrintable(result->toString(Qt::ISODate)));
}

// Runs on a QCoreApplication, so no display is needed. The moc include follows because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSunTime)
#include "tst_sun_time.moc"
