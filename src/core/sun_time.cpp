/*
 * Turns a sun time such as "sunset-00:30" into an event and an offset in seconds, writes it back
 * in one fixed form, and works out its moment on a day. parse() cuts the text into word and
 * offset, looks the word up in the event table and returns either a SunTime or a message for the
 * user. text() reads the same table the other way, and on() shifts the moment that SunMoments
 * finds.
 */
#include "sun_time.h"

#include "shown_text.h"
#include "sun_moments.h"

#include <QCoreApplication>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

// Letters only: parse() ends the word at the first non-letter, so an entry with a digit or hyphen
// would never match.
constexpr std::array<std::pair<SunEvent, QStringView>, 4> eventWords = {{
    {SunEvent::Sunrise, u"sunrise"},
    {SunEvent::Sunset, u"sunset"},
    {SunEvent::Dawn, u"dawn"},
    {SunEvent::Dusk, u"dusk"},
}};

std::optional<SunEvent> eventOfWord(const QString& word)
{
    for (const auto& [event, name] : eventWords)
        if (word.compare(name, Qt::CaseInsensitive) == 0)
            return event;
    return std::nullopt;
}

// ASCII digits only, unlike QChar::isDigit(), because twoDigits() subtracts '0' and would get
// wrong numbers from other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int twoDigits(QStringView text)
{
    return (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0');
}

// The offset after the event word, "+HH:MM" or "-HH:MM", in seconds, or why it is none.
std::variant<int, QString> offsetOf(const QString& word, const QString& rest)
{
    if (!rest.startsWith(u'+') && !rest.startsWith(u'-'))
        return QCoreApplication::translate("SunTime",
                                           "Nach „%1“ darf nur ein Versatz wie +00:30 oder -00:30 "
                                           "folgen, nicht „%2“.")
            .arg(shownText(word), shownText(rest));
    const QString clock = rest.mid(1).trimmed();
    // The size is tested first, so the indexing stays in bounds; "0:30" fails here with its four
    // characters.
    if (clock.size() != 5 || !isDigit(clock[0]) || !isDigit(clock[1]) || clock[2] != u':' ||
        !isDigit(clock[3]) || !isDigit(clock[4]))
        return QCoreApplication::translate("SunTime",
                                           "Der Versatz „%1“ hat nicht die Form +HH:MM oder "
                                           "-HH:MM mit je zwei Ziffern, z. B. -00:30.")
            .arg(shownText(rest));
    const int hours = twoDigits(QStringView(clock).first(2));
    const int minutes = twoDigits(QStringView(clock).sliced(3));
    if (hours > 23)
        return QCoreApplication::translate(
                   "SunTime", "Im Versatz „%1“ liegen die Stunden nicht zwischen 00 und 23.")
            .arg(shownText(rest));
    if (minutes > 59)
        return QCoreApplication::translate(
                   "SunTime", "Im Versatz „%1“ liegen die Minuten nicht zwischen 00 und 59.")
            .arg(shownText(rest));
    const int seconds = (hours * 60 + minutes) * 60;
    // "-01:30" gives (1 * 60 + 30) * 60 = 5400 and returns -5400; "-00:00" gives 0, the same as no
    // offset.
    return rest.startsWith(u'-') ? -seconds : seconds;
}

} // namespace

SunTime::SunTime(SunEvent event, int offsetSeconds)
    : m_event(event)
    , m_offsetSeconds(offsetSeconds)
{
}

std::variant<SunTime, QString> SunTime::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QCoreApplication::translate("SunTime",
                                           "Es ist kein Sonnenereignis angegeben; erlaubt sind "
                                           "sunrise, sunset, dawn und dusk, wahlweise mit Versatz "
                                           "wie sunset-00:30.");
    qsizetype wordEnd = 0;
    // "sunset-00:30" splits into "sunset" and "-00:30". A text that begins with no letter leaves
    // the word empty, so the message below quotes the whole text instead.
    while (wordEnd < trimmed.size() && trimmed[wordEnd].isLetter())
        ++wordEnd;
    const QString word = trimmed.first(wordEnd);
    const std::optional<SunEvent> event = eventOfWord(word);
    if (!event)
        return QCoreApplication::translate("SunTime",
                                           "„%1“ ist kein Sonnenereignis; erlaubt sind sunrise, "
                                           "sunset, dawn und dusk, wahlweise mit Versatz wie "
                                           "sunset-00:30.")
            .arg(shownText(wordEnd == 0 ? trimmed : word));
    const QString rest = trimmed.sliced(wordEnd).trimmed();
    if (rest.isEmpty())
        return SunTime(*event);
    const std::variant<int, QString> offset = offsetOf(word, rest);
    if (const QString* error = std::get_if<QString>(&offset))
        return *error;
    return SunTime(*event, std::get<int>(offset));
}

bool SunTime::looksLikeSunTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A prefix is enough here, so "sunsets" counts, although parse() takes it as one unknown word
    // and refuses it.
    for (const auto& [event, name] : eventWords)
        if (trimmed.startsWith(name, Qt::CaseInsensitive))
            return true;
    return false;
}

QString SunTime::text() const
{
    QString text;
    for (const auto& [event, name] : eventWords)
        if (event == m_event)
            text = name.toString();
    if (m_offsetSeconds == 0)
        return text;
    // The sign is written separately, so the division works on the magnitude: -5400 gives 90
    // minutes, hence "-01:30".
    const int minutes = std::abs(m_offsetSeconds) / 60;
    return text + (m_offsetSeconds < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> SunTime::on(QDate day, const Place& place, const QTimeZone& zone) const
{
    const std::optional<QDateTime> moment = SunMoments::on(m_event, day, place, zone);
    if (!moment)
        return std::nullopt;
    // The shift can cross midnight: 00:10 with -00:30 becomes 23:40 on the date before.
    return moment->addSecs(m_offsetSeconds);
}
