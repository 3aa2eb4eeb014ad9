#pragma once

#include "board_address.h"
#include "str_to_int.h"

#include <QString>
#include <optional>

// The output address the user gives: where the output byte goes. It is kept as the text the
// port dialog's O.K. makes of the edit and converted anew at every write; there is no numeric
// copy. The same text is what the settings file stores.
//
// A text that starts with the kind of a relay board and a colon ("hid:ABCDE",
// "lcus:/dev/ttyUSB0", see BoardAddress) names that board and is kept exactly as typed.
// Any other text names an I/O port: it is kept as "$" and the edit's text ("$378"), and the
// port's number is the low 16 bits of its conversion.
class OutputAddress {
public:
    // "$378", the first parallel port, which the program uses until told otherwise.
    static OutputAddress defaultAddress();
    // As the port dialog's O.K. makes it of the edit's text: any text, unchecked.
    static OutputAddress fromDialogText(const QString& text);
    // The --port value, written as in the dialog: 1 to 4 hexadecimal digits, or a relay
    // board's address that is right after the colon; nothing else, not even a line end after
    // it. A typing error in an autostart entry would otherwise show up only as an error box at
    // every start. Throws BoardAddressError, saying what is wrong, for a board's address that
    // is not right. The address may still be one that refusal() refuses.
    static std::optional<OutputAddress> fromCommandLine(const QString& text);
    // What the settings file holds: the dialog's "$" and text, as every version of the program
    // stored it, or a relay board's address, as far as it is an address the program writes
    // to: it converts (a board's is right after the colon) and refusal() has nothing against
    // it. Anything else was damaged, edited by hand or written by a version that took it, and
    // is not taken: it would fail at every write.
    static std::optional<OutputAddress> fromStoredText(const QString& text);

    // The text of the port dialog's edit: the stored text without its "$".
    QString dialogText() const { return m_board ? m_text : m_text.mid(1); }
    const QString& storedText() const { return m_text; }

    // Whether the text names a relay board rather than an I/O port.
    bool isBoard() const { return m_board; }
    // The relay board the text names. Throws BoardAddressError when it is not right after the
    // colon; only for an address that isBoard().
    BoardAddress board() const;

    // The I/O port number: the low 16 bits of the text's conversion, higher bits dropped
    // without notice. Throws ConvertError naming the whole stored text (always for a relay
    // board). Inline: every write converts.
    quint16 portNumber() const { return quint16(quint32(StrToInt(m_text)) & 0xFFFFu); }

    // Why nothing is written to this I/O port, in German without a final full stop; empty when
    // it may be written. No parallel port lives below 100 or at CF8 to CFF (hexadecimal): a
    // byte there would reach the DMA or the keyboard controller, the PCI configuration or the
    // reset register. Judged on the number every write uses, after the cut to 16 bits. A
    // relay board's address and a text that does not convert are not judged here: they fail
    // when written.
    QString refusal() const;

    // A port number as the port dialog writes it: hexadecimal, upper case, no "$" ("D010").
    static QString hexText(quint16 number);

    bool operator==(const OutputAddress&) const = default;

private:
    OutputAddress(QString storedText, bool board);

    QString m_text;
    bool m_board = false;
};
