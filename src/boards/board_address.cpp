/*
 * Turns the typed address of a relay board into a BoardAddress and back. parse() picks the kind by
 * the prefix before the first colon, takes off the inversion mark and hands the rest to that
 * kind's checker, which accepts it or throws a BoardAddressError quoting the text. For GPIO the
 * checker also splits the rest into chip and lines. One table of prefixes serves both directions,
 * so the text() of a parsed address reads back as the same address.
 */
#include "board_address.h"

#include "board_address_error.h"
#include "shown_text.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

struct KindPrefix {
    BoardAddress::Kind kind;
    const char* name;
};

// The names must be in lower case, since kindOf() lowers the typed prefix before it compares. A
// new kind needs an entry here and a case in parse().
constexpr KindPrefix kinds[] = {
    {BoardAddress::Kind::Hid, "hid"},
    {BoardAddress::Kind::Ftdi, "ftdi"},
    {BoardAddress::Kind::Lcus, "lcus"},
    {BoardAddress::Kind::Gpio, "gpio"},
};

// Line offsets beyond this are typing errors; no GPIO chip has that many lines.
constexpr uint highestLine = 65535;

constexpr int hidIdLength = 5;

// isSpace() covers tabs, line ends and the Unicode spaces; the category test adds the other
// control characters, such as NUL and escape.
bool hasBlankOrControl(const QString& text)
{
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Blanks around a line number are allowed; no other white space, so that a text with a line
// end or a tab is refused rather than taken in part.
QString withoutBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == u' ')
        ++first;
    while (end > first && text[end - 1] == u' ')
        --end;
    // For " 5 " first is 1 and end is 2, which leaves "5". A text of blanks alone ends with first
    // equal to end and gives an empty string.
    return text.mid(first, end - first);
}

// The text comes from outside: it is echoed with its control characters escaped and cut.
BoardAddressError wrong(const QString& text, const QString& why)
{
    // Both arguments go into one arg() call, so a "%2" inside the typed text is not taken for a
    // placeholder.
    return BoardAddressError(
        QCoreApplication::translate("BoardAddress", "„%1“: %2").arg(shownText(text), why));
}

void parseHid(const QString& text, BoardAddress& address)
{
    const QString& id = address.argument;
    if (id.isEmpty())
        return;
    // Accepted are the characters 0x21 to 0x7E. The inversion mark is already gone here, so
    // hid:!ABCD is refused: it leaves four characters.
    bool printable = id.size() == hidIdLength;
    for (const QChar c : id)
        printable = printable && c.unicode() > 0x20 && c.unicode() < 0x7F;
    if (!printable)
        throw wrong(text,
                    QCoreApplication::translate(
                        "BoardAddress", "Die Kennung einer HID-Relaiskarte hat fünf Zeichen ohne "
                                        "Leerzeichen, z. B. hid:ABCDE; „hid:“ allein wählt die "
                                        "einzige angeschlossene Karte."));
}

void parseFtdi(const QString& text, const BoardAddress& address)
{
    // An empty serial number passes, as there is nothing in it to object to.
    if (hasBlankOrControl(address.argument))
        throw wrong(text,
                    QCoreApplication::translate(
                        "BoardAddress", "Die Seriennummer darf keine Leer- oder Steuerzeichen "
                                        "enthalten, z. B. ftdi:A50285BI; „ftdi:“ allein wählt "
                                        "die einzige angeschlossene Karte."));
}

void parseLcus(const QString& text, const BoardAddress& address)
{
    if (address.argument.isEmpty())
        throw wrong(text, QCoreApplication::translate("BoardAddress",
                                                      "Nach „lcus:“ fehlt der Pfad der seriellen "
                                                      "Schnittstelle, z. B. lcus:/dev/ttyUSB0."));
    // The path is checked by its form alone; whether such a tty exists shows when the board is
    // opened.
    if (!address.argument.startsWith(u'/') || hasBlankOrControl(address.argument))
        throw wrong(text, QCoreApplication::translate(
                              "BoardAddress", "Der Pfad der seriellen Schnittstelle muss mit / "
                                              "beginnen und ohne Leerzeichen sein, z. B. "
                                              "lcus:/dev/ttyUSB0."));
}

void parseGpio(const QString& text, BoardAddress& address)
{
    const qsizetype colon = address.argument.indexOf(u':');
    // Without a colon the index is -1 and left(-1) returns the whole argument, so gpio:gpiochip0
    // gives the chip and an empty list, and the message about missing lines can name the chip.
    const QString chip = address.argument.left(colon);
    const QString list = colon < 0 ? QString() : address.argument.mid(colon + 1);
    if (chip.isEmpty())
        throw wrong(text, QCoreApplication::translate(
                              "BoardAddress", "Nach „gpio:“ fehlen der GPIO-Baustein und die "
                                              "Leitungen, z. B. gpio:gpiochip0:5,6,13."));
    // The chip is given by its bare name, so a path such as /dev/gpiochip0 is refused.
    if (chip.contains(u'/') || hasBlankOrControl(chip))
        throw wrong(text,
                    QCoreApplication::translate(
                        "BoardAddress", "„%1“ ist kein Name eines GPIO-Bausteins wie gpiochip0.")
                        .arg(shownText(chip)));
    // split() would make one empty item of an empty list, which the loop would report as a bad
    // line number; this check gives the fitting message first.
    if (withoutBlanks(list).isEmpty())
        throw wrong(text, QCoreApplication::translate(
                              "BoardAddress", "Nach dem GPIO-Baustein fehlen die Leitungen, z. B. "
                                              "gpio:%1:5,6,13.")
                              .arg(chip));

    const QStringList items = list.split(u',');
    if (items.size() > BoardAddress::maxOutputs)
        throw wrong(text, QCoreApplication::translate(
                              "BoardAddress", "Höchstens %1 Leitungen, eine je Ausgang; angegeben "
                                              "sind %2.")
                              .arg(BoardAddress::maxOutputs)
                              .arg(items.size()));
    for (const QString& item : items) {
        const QString digits = withoutBlanks(item);
        // The digits are tested one by one because toUInt() alone would also take a plus sign or
        // white space around the number. An empty item, as in 5,,6, is refused too.
        bool ok = !digits.isEmpty();
        for (const QChar c : digits)
            ok = ok && c >= u'0' && c <= u'9';
        // A number too large for 32 bits makes toUInt() return 0, which is a valid line offset, so
        // ok has to be tested as well as the range.
        const uint line = ok ? digits.toUInt(&ok) : 0;
        if (!ok || line > highestLine)
            throw wrong(text, QCoreApplication::translate(
                                  "BoardAddress", "„%1“ ist keine Leitungsnummer; erwartet werden "
                                                  "Zahlen mit Komma getrennt, z. B. 5,6,13.")
                                  .arg(shownText(item)));
        // The position in the list is the output's number, so a line given twice would be driven
        // by two outputs.
        if (address.lines.contains(line))
            throw wrong(text, QCoreApplication::translate("BoardAddress",
                                                          "Die Leitung %1 ist mehrfach angegeben.")
                                  .arg(line));
        address.lines.append(line);
    }
    // Until here the argument held the chip and its lines; text() appends the lines itself and
    // needs the chip alone.
    address.argument = chip;
}

// The kind the text starts with, followed by a colon; none for any other text.
const KindPrefix* kindOf(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return nullptr;
    // The whole prefix must match in any case: HID:ABCDE is a board address, while "hid :ABCDE" is
    // not, because of the blank.
    const QString prefix = text.left(colon).toLower();
    for (const KindPrefix& candidate : kinds)
        if (prefix == QLatin1String(candidate.name))
            return &candidate;
    return nullptr;
}

} // namespace

QString BoardAddress::kindName(Kind kind)
{
    for (const KindPrefix& prefix : kinds)
        if (prefix.kind == kind)
            return QLatin1String(prefix.name);
    return {};
}

QString BoardAddress::text() const
{
    // The mark goes back right after the first colon, where parse() looks for it:
    // "GPIO:!gpiochip0: 5, 6" comes out as gpio:!gpiochip0:5,6.
    QString result = kindName(kind) + u':';
    if (inverted)
        result += u'!';
    result += argument;
    if (kind == Kind::Gpio) {
        QStringList numbers;
        for (const uint line : lines)
            numbers.append(QString::number(line));
        result += u':' + numbers.join(u',');
    }
    return result;
}

bool BoardAddress::namesKind(const QString& text)
{
    return kindOf(text) != nullptr;
}

std::optional<BoardAddress> BoardAddress::parse(const QString& text)
{
    const KindPrefix* found = kindOf(text);
    if (!found)
        return std::nullopt;
    const qsizetype colon = text.indexOf(u':');

    BoardAddress address;
    address.kind = found->kind;
    address.argument = text.mid(colon + 1);
    // The mark must go before the checks by kind, which would otherwise count it as part of the
    // ID, path or chip name. One mark is removed, no more.
    if (address.argument.startsWith(u'!')) {
        address.inverted = true;
        address.argument.remove(0, 1);
    }
    switch (address.kind) {
    case Kind::Hid:
        parseHid(text, address);
        break;
    case Kind::Ftdi:
        parseFtdi(text, address);
        break;
    case Kind::Lcus:
        parseLcus(text, address);
        break;
    case Kind::Gpio:
        parseGpio(text, address);
        break;
    }
    return address;
}
