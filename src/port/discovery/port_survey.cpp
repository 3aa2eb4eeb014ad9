/*
 * Turns a survey and an address typed in the port dialog into one German sentence on whether a
 * write would work now. verdictFor() hands relay boards to boardVerdict(), which matches them
 * against the listed ports by kind and argument; port numbers it judges itself, from malformed
 * text down to the /dev/port fallback. The first case that fits returns its sentence, so the order
 * of the checks decides what the user reads.
 */
#include "port_survey.h"

#include "board_address_error.h"
#include "convert_error.h"
#include "output_address.h"
#include "shown_text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

// The path a tty is known by in the list: the device node behind a link such as
// /dev/serial/by-id/..., or the path as typed when there is none.
QString ttyNode(const QString& path)
{
    // canonicalFilePath() is empty for a path that does not exist; falling back to the typed text
    // keeps two different missing paths from comparing equal.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// The listed boards the address can mean: for "hid:" and "ftdi:" every board of the kind.
QList<FoundPort> candidatesFor(const QList<FoundPort>& ports, const BoardAddress& board)
{
    const QString prefix = BoardAddress::kindName(board.kind) + u':';
    QList<FoundPort> found;
    for (const FoundPort& port : ports) {
        if (!port.board.startsWith(prefix))
            continue;
        bool match = false;
        switch (board.kind) {
        case BoardAddress::Kind::Hid:
        case BoardAddress::Kind::Ftdi:
            // "hid:" fits every port that starts with it; "hid:ABCDE" fits just a port whose board
            // is exactly that text, with case told apart.
            match = board.argument.isEmpty() || port.board == prefix + board.argument;
            break;
        case BoardAddress::Kind::Lcus:
            // Both sides are resolved, so a link under /dev/serial/by-id and the /dev/ttyUSB0 it
            // points to count as the same board.
            match = ttyNode(port.device) == ttyNode(board.argument);
            break;
        case BoardAddress::Kind::Gpio:
            // Compared by name, because a chip's board text ends in a colon ("gpio:gpiochip0:")
            // and so differs from prefix plus argument.
            match = port.name == board.argument;
            break;
        }
        if (match)
            found.append(port);
    }
    return found;
}

QString notFound(const BoardAddress& board)
{
    // Starts with a space because it follows the full stop of the sentence it is put into; the
    // GPIO text and the one for an existing serial path go without it.
    const QString waiting = QCoreApplication::translate(
        "PortSurvey", " Velumat schaltet sie, sobald sie angesteckt ist.");
    switch (board.kind) {
    case BoardAddress::Kind::Hid:
    case BoardAddress::Kind::Ftdi: {
        const bool hid = board.kind == BoardAddress::Kind::Hid;
        // The part before the semicolon is also shown alone, ended by a full stop (a translation
        // keeps the semicolon).
        if (board.argument.isEmpty())
            return (hid ? QCoreApplication::translate(
                              "PortSurvey", "Keine HID-Relaiskarte gefunden; Abhilfe: die Karte "
                                            "anstecken und „Suchen“.%1")
                        : QCoreApplication::translate(
                              "PortSurvey", "Keine FT245-Karte gefunden; Abhilfe: die Karte "
                                            "anstecken und „Suchen“.%1"))
                .arg(waiting);
        // One arg() call with both values fills the placeholders in a single pass; chained calls
        // would take a "%2" inside the typed ID for a placeholder.
        return (hid ? QCoreApplication::translate(
                          "PortSurvey", "Keine HID-Relaiskarte mit der Kennung %1 gefunden; "
                                        "Abhilfe: die Karte anstecken und „Suchen“.%2")
                    : QCoreApplication::translate(
                          "PortSurvey", "Keine FT245-Karte mit der Seriennummer %1 gefunden; "
                                        "Abhilfe: die Karte anstecken und „Suchen“.%2"))
            .arg(board.argument, waiting);
    }
    case BoardAddress::Kind::Lcus:
        // An existing path is written to even though the search did not list it, so the text only
        // warns and offers no remedy.
        if (QFileInfo::exists(board.argument))
            return QCoreApplication::translate(
                       "PortSurvey", "%1 ist keine gefundene CH340-Schnittstelle; geschrieben wird "
                                     "trotzdem dorthin (9600 Baud, 8 Relais).")
                .arg(board.argument);
        return QCoreApplication::translate(
                   "PortSurvey", "Die serielle Schnittstelle %1 gibt es nicht; Abhilfe: die Karte "
                                 "anstecken und ihren Pfad aus der Liste wählen.%2")
            .arg(board.argument, waiting);
    case BoardAddress::Kind::Gpio:
        break;
    }
    return QCoreApplication::translate(
               "PortSurvey", "Den GPIO-Baustein %1 gibt es nicht; Abhilfe: einen Baustein aus der "
                             "Liste wählen.")
        .arg(board.argument);
}

// Judges a board address in stages: parse it, collect the candidates, then demand exactly one,
// usable, and for GPIO with lines the chip has. candidates.first() further down relies on both
// size checks before it.
QString boardVerdict(const QList<FoundPort>& ports, const OutputAddress& given)
{
    BoardAddress board;
    try {
        board = given.board();
    } catch (const BoardAddressError& error) {
        // A chosen GPIO chip ("gpio:gpiochip0:") still lacks its lines: say so, and what the
        // chip offers.
        for (const FoundPort& port : ports)
            if (port.board == given.dialogText())
                return QStringLiteral("%1 %2: %3")
                    .arg(error.message(), port.name,
                         port.usable
                             ? port.remark
                             : QCoreApplication::translate("PortSurvey", "nicht beschreibbar, %1")
                                   .arg(port.remark));
        return error.message();
    }

    const QList<FoundPort> candidates = candidatesFor(ports, board);
    if (candidates.isEmpty()) {
        // A board whose ID or serial could not be read may be the one meant: most often the
        // user may not open it yet.
        const BoardAddress any{board.kind, {}, false, {}};
        // For Hid and Ftdi this is reached only with an ID or serial that matched nothing, as an
        // empty argument would have found these boards already. The search is widened to the whole
        // kind, and the comparison with the bare prefix ("hid:") picks the boards whose ID is
        // missing.
        for (const FoundPort& port : candidatesFor(ports, any))
            if (!port.usable && port.board == BoardAddress::kindName(board.kind) + u':')
                return QCoreApplication::translate(
                           "PortSurvey", "%1 Die Karte an %2 könnte es sein, lässt sich aber nicht "
                                         "lesen: %3")
                    .arg(notFound(board).section(u';', 0, 0) + u'.', port.device, port.remark);
        return notFound(board);
    }
    // Two boards fitting a bare "hid:" leave open which one to switch, so the sentence lists each
    // with its device for the user to choose.
    if (candidates.size() > 1) {
        QStringList listed;
        for (const FoundPort& port : candidates)
            listed << QStringLiteral("%1 (%2)").arg(port.board, port.device);
        return QCoreApplication::translate("PortSurvey",
                                           "%1 passt auf %2 Karten: %3; Abhilfe: die Kennung bzw. "
                                           "Seriennummer angeben oder Karten abziehen.")
            .arg(given.dialogText())
            .arg(candidates.size())
            .arg(listed.join(QStringLiteral(", ")));
    }

    const FoundPort& port = candidates.first();
    if (!port.usable)
        return QCoreApplication::translate("PortSurvey",
                                           "%1 (%2) kann nicht geschrieben werden: %3")
            .arg(given.dialogText(), port.name, port.remark);
    QString outputs;
    if (board.kind == BoardAddress::Kind::Gpio) {
        for (const uint line : board.lines)
            if (int(line) >= port.relays)
                return QCoreApplication::translate(
                           "PortSurvey", "Die Leitung %1 gibt es nicht: %2 hat %3 Leitungen (0 "
                                         "bis %4).")
                    .arg(line)
                    .arg(port.name)
                    .arg(port.relays)
                    .arg(port.relays - 1);
        // A single line has its own text, since the range would read "1 bis 1". In the other text
        // %1 stands twice and one arg() fills both: three lines give "3 Leitungen als Ausgänge 1
        // bis 3".
        outputs =
            board.lines.size() == 1
                ? QCoreApplication::translate("PortSurvey", "1 Leitung als Ausgang 1")
                : QCoreApplication::translate("PortSurvey", "%1 Leitungen als Ausgänge 1 bis %1")
                      .arg(board.lines.size());
    } else {
        // %n is filled from port.relays and lets a translation choose singular or plural by it.
        outputs = QCoreApplication::translate("PortSurvey", "die Karte hat %n Relais", nullptr,
                                              port.relays);
    }
    if (board.inverted)
        outputs += QCoreApplication::translate(
            "PortSurvey", ", invertiert (ein Ausgang ist an, wenn seine Leitung low "
                          "ist)");
    return QCoreApplication::translate("PortSurvey", "%1 (%2) kann über %3 geschrieben werden: %4.")
        .arg(given.dialogText(), port.name, port.device, outputs);
}

} // namespace

bool PortSurvey::anyUsable() const
{
    for (const FoundPort& port : ports)
        if (port.usable)
            return true;
    return false;
}

QString PortSurvey::verdictFor(const OutputAddress& given) const
{
    if (given.isBoard())
        return boardVerdict(ports, given);
    quint16 number = 0;
    try {
        // The same conversion and the same cut to 16 bits as every write after O.K.
        number = given.portNumber();
    } catch (const ConvertError&) {
        return QCoreApplication::translate(
                   "PortSurvey", "„%1“ ist keine Adresse: erwartet werden hexadezimale Ziffern wie "
                                 "378 oder D010.")
            .arg(shownText(given.dialogText()));
    }
    // O.K. would refuse it, whatever the machine has there.
    if (const QString refusal = given.refusal(); !refusal.isEmpty())
        return refusal + u'.';
    const QString address = OutputAddress::hexText(number);

    // Asked before addresses are compared: the simulated port takes every address, so its state
    // alone settles the verdict, even if a parallel port has the same one.
    for (const FoundPort& port : ports) {
        if (port.isSimulated()) {
            if (port.usable)
                return QCoreApplication::translate(
                           "PortSurvey", "Adresse %1 wird in den simulierten Port %2 geschrieben.")
                    .arg(address, port.device);
            return QCoreApplication::translate("PortSurvey",
                                               "Adresse %1 kann nicht geschrieben werden: %2")
                .arg(address, port.remark);
        }
    }
    // Typed "378" is 0x378, or 888, and fits a port whose base address is 888; 379 does not fit
    // that port. An entry without an address is unequal to every number and is skipped.
    for (const FoundPort& port : ports) {
        if (port.address != number)
            continue;
        if (port.usable)
            return QCoreApplication::translate("PortSurvey",
                                               "Adresse %1 (%2) kann über %3 geschrieben werden.")
                .arg(address, port.name, port.device);
        return QCoreApplication::translate("PortSurvey",
                                           "Adresse %1 (%2) kann nicht geschrieben werden: %3")
            .arg(address, port.name, port.remark);
    }
    // /dev/port is addressed by port number and needs no listed port, so the write still goes out;
    // the sentence tells the user that no known port is there.
    if (devPortWritable)
        return QCoreApplication::translate(
                   "PortSurvey", "Kein Parallelport hat die Adresse %1; geschrieben wird trotzdem "
                                 "über %2.")
            .arg(address, devPort);
    if (!noParallelPort.isEmpty())
        return QCoreApplication::translate("PortSurvey",
                                           "Adresse %1 kann nicht geschrieben werden. %2")
            .arg(address, noParallelPort);
    return QCoreApplication::translate("PortSurvey",
                                       "Adresse %1 kann nicht geschrieben werden: %2.")
        .arg(address, noPortAtAddress(devPort));
}

// Qt looks translations up by context and source text, so the context "PortDiscovery" has to stay
// or the translated sentence is lost. The text has no full stop, so that a caller can build it
// into a longer sentence.
QString PortSurvey::noPortAtAddress(const QString& devPort)
{
    return QCoreApplication::translate(
               "PortDiscovery", "Kein Parallelport hat diese Adresse, und %1 ist nur für root "
                                "beschreibbar")
        .arg(devPort);
}
