#pragma once

#include "str_to_int.h"

#include <QString>
#include <optional>

// The output address the user gives: where the output byte goes. It is kept as the text the
// port dialog's O.K. makes of the edit, "$" and the edit's text exactly as typed ("$378"),
// and converted anew at every write; there is no numeric copy. The same text is what the
// settings file stores. Today every address names an I/O port; its number is the low 16 bits
// of the text's conversion.
class OutputAddress {
public:
    // "$378", the first parallel port, which the program uses until told otherwise.
    static OutputAddress defaultAddress();
    // As the port dialog's O.K. makes it of the edit's text: any text, unchecked.
    static OutputAddress fromDialogText(const QString& text);
    // The --port value, written as in the dialog: 1 to 4 hexadecimal digits, nothing else.
    // A typing error in an autostart entry would otherwise show up only as an error box at
    // every start.
    static std::optional<OutputAddress> fromCommandLine(const QString& text);
    // What the settings file holds. Every version of the program stored the dialog's "$" and
    // text; anything else was written by someone else and is not taken.
    static std::optional<OutputAddress> fromStoredText(const QString& text);

    // The text of the port dialog's edit: the stored text without its "$".
    QString dialogText() const { return m_text.mid(1); }
    const QString& storedText() const { return m_text; }

    // The I/O port number: the low 16 bits of the text's conversion, higher bits dropped
    // without notice. Throws ConvertError naming the whole stored text. Inline: every write
    // converts.
    quint16 portNumber() const { return quint16(quint32(StrToInt(m_text)) & 0xFFFFu); }

    // A port number as the port dialog writes it: hexadecimal, upper case, no "$" ("D010").
    static QString hexText(quint16 number);

    bool operator==(const OutputAddress&) const = default;

private:
    explicit OutputAddress(QString storedText);

    QString m_text;
};
