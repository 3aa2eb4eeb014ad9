#include "sun_moments.h"
#include "sun_time.h"

#include <QFile>
#include <QTest>
#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(Place)

namespace {

constexpr SunEvent referenceEvents[] = {SunEvent::Sunrise, SunEvent::Sunset, SunEvent::Dawn,
                                        SunEvent::Dusk};

QString eventName(SunEvent event)
{
    return SunTime(event).text();
}

struct ReferencePlace {
    Place place;
    QTimeZone zone;
};

// The reference table made by tests/fixtures/sun/make_sun_moments.py: the places, and for each
// place its rows of a date and the four moments as texts.
struct Reference {
    QMap<QString, ReferencePlace> places;
    QMultiMap<QString, QStringList> rows;
};

Reference readReference()
{
    QFile file(QFINDTESTDATA("fixtures/sun/sun_moments.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("The reference table of sun moments cannot be read");
    Reference reference;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u',');
        if (fields.first() == u"place" && fields.size() == 5) {
            reference.places.insert(fields[1], {{fields[2].toDouble(), fields[3].toDouble()},
                                                QTimeZone(fields[4].toUtf8())});
        } else if (fields.size() == 6) {
            reference.rows.insert(fields[0], fields.mid(1));
        } else {
            qFatal("Not a line of the reference table: %s", qPrintable(line));
        }
    }
    return reference;
}

// A moment of the table: the time on the row's date with its offset from UTC, a whole date
// and time, or none ("-").
std::optional<QDateTime> referenceMoment(const QString& date, const QString& text)
{
    if (text == u"-")
        return std::nullopt;
    const QString iso = text.contains(u'T') ? text : date + u'T' + text;
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODate);
    if (!moment.isValid())
        qFatal("Not a moment of the reference table: %s", qPrintable(text));
    return moment;
}

QString shown(const std::optional<QDateTime>& moment)
{
    return moment ? moment->toString(Qt::ISODate) : QStringLiteral("none");
}

QStringList gapsBetweenDays(const Place& place, const QTimeZone& zone, QDate from, int days)
{
    QStringList gaps;
    for (const SunEvent event : {SunEvent::Sunrise, SunEvent::Sunset}) {
        std::optional<QDateTime> previous;
        for (QDate day = from; day < from.addDays(days); day = day.addDays(1)) {
            const std::optional<QDateTime> moment = SunMoments::on(event, day, place, zone);
            if (!moment) {
                gaps << QStringLiteral("%1 %2: none")
                            .arg(day.toString(Qt::ISODate), eventName(event));
                continue;
            }
            // A solar day lasts 24 hours within seconds; where the sun's course turns fastest
            // at these latitudes, sunrise and sunset move by less than 15 minutes a day.
            if (previous && std::abs(previous->secsTo(*moment) - 86'400) > 15 * 60)
                gaps << QStringLiteral("%1 %2: %3 after %4")
                            .arg(day.toString(Qt::ISODate), eventName(event), shown(moment),
                                 shown(previous));
            previous = moment;
        }
    }
    return gaps;
}

} // namespace

// Sunrise, sunset, dawn and dusk of a date at a place, against a table made with a full
// ephemeris, and how the events of consecutive dates follow each other.
class TestSunMoments : public QObject {
    Q_OBJECT
private slots:
    void matchesReference_data();
    void matchesReference();
    void carriesZoneOffsetAcrossClockChange_data();
    void carriesZoneOffsetAcrossClockChange();
    void consecutiveDatesTakeConsecutiveDays_data();
    void consecutiveDatesTakeConsecutiveDays();
    void nothingForInvalidInput_data();
    void nothingForInvalidInput();
    void placeError_data();
    void placeError();

private:
    Reference m_reference = readReference();
};

void TestSunMoments::matchesReference_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : m_reference.places.keys())
        QTest::newRow(qPrintable(name)) << name;
}

// Every moment of the place's rows within a minute, in the zone with the reference's offset
// from UTC; none exactly where the sun does not reach the event's altitude that day.
void TestSunMoments::matchesReference()
{
    QFETCH(QString, name);
    const ReferencePlace reference = m_reference.places.value(name);
    QVERIFY(reference.zone.isValid());
    const QList<QStringList> rows = m_reference.rows.values(name);
    QVERIFY(!rows.isEmpty());

    QStringList faults;
    qint64 worst = 0;
    QString worstRow;
    for (const QStringList& row : rows) {
        const QDate day = QDate::fromString(row[0], Qt::ISODate);
        for (int i = 0; i < 4; ++i) {
            const SunEvent event = referenceEvents[i];
            const std::optional<QDateTime> expected = referenceMoment(row[0], row[i + 1]);
            const std::optional<QDateTime> actual =
                SunMoments::on(event, day, reference.place, reference.zone);
            const QString what = QStringLiteral("%1 %2: expected %3, got %4")
                                     .arg(row[0], eventName(event), shown(expected), shown(actual));
            if (expected.has_value() != actual.has_value()) {
                faults << what;
                continue;
            }
            if (!expected)
                continue;
            const qint64 difference = std::abs(expected->secsTo(*actual));
            if (difference > worst) {
                worst = difference;
                worstRow = what;
            }
            if (actual->timeZone() != reference.zone ||
                actual->offsetFromUtc() != expected->offsetFromUtc())
                faults << what + QStringLiteral(" (offset from UTC)");
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY2(worst <= 60, qPrintable(QStringLiteral("%1 s off at %2").arg(worst).arg(worstRow)));
}

void TestSunMoments::carriesZoneOffsetAcrossClockChange_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("offsetBefore");
    QTest::addColumn<int>("offsetAfter");

    const Place mainz{50.0, 8.27};
    const Place punta{-53.15, -70.9};
    QTest::newRow("Berlin, summer time begins")
        << mainz << QByteArray("Europe/Berlin") << QDate(2025, 3, 30) << 3600 << 7200;
    QTest::newRow("Berlin, summer time ends")
        << mainz << QByteArray("Europe/Berlin") << QDate(2025, 10, 26) << 7200 << 3600;
    // Chile changes its clocks at midnight: 7 September 2025 starts at 01:00.
    QTest::newRow("Santiago, summer time begins")
        << punta << QByteArray("America/Santiago") << QDate(2025, 9, 7) << -4 * 3600 << -3 * 3600;
    QTest::newRow("Santiago, summer time ends")
        << punta << QByteArray("America/Santiago") << QDate(2025, 4, 6) << -3 * 3600 << -4 * 3600;
}

// The sunset the day before the change is in the old offset, the sunrise on that day in the
// new: the results are moments in the zone, and their clock times shift by the hour.
void TestSunMoments::carriesZoneOffsetAcrossClockChange()
{
    QFETCH(Place, place);
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(int, offsetBefore);
    QFETCH(int, offsetAfter);
    const QTimeZone timeZone(zone);

    const auto before = SunMoments::on(SunEvent::Sunrise, day.addDays(-1), place, timeZone);
    const auto after = SunMoments::on(SunEvent::Sunrise, day, place, timeZone);
    QVERIFY(before && after);
    QCOMPARE(before->timeZone(), timeZone);
    QCOMPARE(after->timeZone(), timeZone);
    QCOMPARE(before->offsetFromUtc(), offsetBefore);
    QCOMPARE(after->offsetFromUtc(), offsetAfter);
    // The sun rises at nearly the same moment two days running; the clock shows it an hour off.
    const int clockShift = before->time().secsTo(after->time());
    QVERIFY2(std::abs(clockShift - (offsetAfter - offsetBefore)) < 5 * 60,
             qPrintable(QStringLiteral("%1, then %2").arg(shown(before), shown(after))));
}

void TestSunMoments::consecutiveDatesTakeConsecutiveDays_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("zone");

    // The sunsets of June come after midnight.
    QTest::newRow("65 N in Helsinki's time") << Place{65.0, 25.47} << QByteArray("Europe/Helsinki");
    // The sun culminates after 15:00 by the clock.
    QTest::newRow("Kashgar in Beijing's time")
        << Place{39.47, 75.99} << QByteArray("Asia/Shanghai");
    QTest::newRow("Kiritimati in UTC+14")
        << Place{1.87, -157.4} << QByteArray("Pacific/Kiritimati");
    QTest::newRow("Kiritimati's place in UTC-10")
        << Place{1.87, -157.4} << QByteArray("Pacific/Honolulu");
    // The sun culminates at 01:00 by the clock, 02:00 in summer.
    QTest::newRow("date line in Berlin's time")
        << Place{-40.0, 180.0} << QByteArray("Europe/Berlin");
    // Noon by the sun is just before midnight by the clock in winter, just after it in summer.
    QTest::newRow("Hawaii in Berlin's time") << Place{21.3, -157.8} << QByteArray("Europe/Berlin");
}

// Sunrise and sunset of every date of a year, one solar day after the other: none is lost or
// taken twice, whatever the zone's clock says.
void TestSunMoments::consecutiveDatesTakeConsecutiveDays()
{
    QFETCH(Place, place);
    QFETCH(QByteArray, zone);

    const QStringList gaps = gapsBetweenDays(place, QTimeZone(zone), QDate(2025, 1, 1), 366);
    QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join(u'\n')));
}

void TestSunMoments::nothingForInvalidInput_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("zone");

    const Place mainz{50.0, 8.27};
    const QByteArray berlin("Europe/Berlin");
    QTest::newRow("no date") << QDate() << mainz << berlin;
    QTest::newRow("no zone") << QDate(2025, 6, 1) << mainz << QByteArray("Europe/Nowhere");
    QTest::newRow("latitude not a number")
        << QDate(2025, 6, 1) << Place{std::numeric_limits<double>::quiet_NaN(), 8.27} << berlin;
    QTest::newRow("longitude beyond 180") << QDate(2025, 6, 1) << Place{50.0, 188.27} << berlin;
}

void TestSunMoments::nothingForInvalidInput()
{
    QFETCH(QDate, day);
    QFETCH(Place, place);
    QFETCH(QByteArray, zone);

    for (const SunEvent event : referenceEvents) {
        const std::optional<QDateTime> moment = SunMoments::on(event, day, place, QTimeZone(zone));
        QVERIFY2(!moment, qPrintable(shown(moment)));
    }
}

void TestSunMoments::placeError_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("error");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QString none;
    QTest::newRow("north-east corner") << Place{90.0, 180.0} << none;
    QTest::newRow("south-west corner") << Place{-90.0, -180.0} << none;
    QTest::newRow("latitude beyond the pole")
        << Place{90.5, 0.0} << "Die geografische Breite 90.5 liegt nicht zwischen -90 und 90 Grad.";
    QTest::newRow("latitude beyond the south pole")
        << Place{-91.0, 0.0} << "Die geografische Breite -91 liegt nicht zwischen -90 und 90 Grad.";
    QTest::newRow("longitude beyond 180")
        << Place{0.0, 180.25}
        << "Die geografische Länge 180.25 liegt nicht zwischen -180 und 180 Grad.";
    QTest::newRow("longitude beyond -180")
        << Place{0.0, -200.0}
        << "Die geografische Länge -200 liegt nicht zwischen -180 und 180 Grad.";
    QTest::newRow("latitude not a number")
        << Place{nan, 0.0} << "Die geografische Breite ist keine Zahl.";
    QTest::newRow("longitude not a number")
        << Place{0.0, nan} << "Die geografische Länge ist keine Zahl.";
}

void TestSunMoments::placeError()
{
    QFETCH(Place, place);
    QFETCH(QString, error);

    QCOMPARE(Place::error(place), error);
}

QTEST_GUILESS_MAIN(TestSunMoments)
#include "tst_sun_moments.moc"
