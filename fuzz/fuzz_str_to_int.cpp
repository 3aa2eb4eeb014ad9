#include "convert_error.h"
#include "str_to_int.h"
#include "str_to_int_reference.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

// The first byte of an input chooses how the rest becomes text: an odd byte (such as "U")
// decodes it as UTF-8, an even one (such as "L") as Latin-1. Every other input is compared
// with the reference; any difference in value, in success, or in the error's text aborts.

namespace {

std::string describe(const std::optional<std::int32_t>& value)
{
    return value ? std::to_string(*value) : std::string("error");
}

[[noreturn]] void disagree(const QString& text, const std::string& actual,
                           const std::string& expected)
{
    std::fprintf(stderr, "StrToInt(\"%s\") gave %s, expected %s\n", text.toUtf8().constData(),
                 actual.c_str(), expected.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const qsizetype restSize = qsizetype(size - 1);
    const QString text =
        (data[0] & 1) ? QString::fromUtf8(rest, restSize) : QString::fromLatin1(rest, restSize);

    const std::optional<std::int32_t> expected = referenceStrToInt(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));

    std::optional<std::int32_t> actual;
    try {
        actual = StrToInt(text);
    } catch (const ConvertError& e) {
        const QString message = u'\'' + text + QStringLiteral("' ist kein gültiger Integerwert");
        if (e.message() != message)
            disagree(text, "the message \"" + e.message().toStdString() + "\"",
                     "\"" + message.toStdString() + "\"");
        // what() is a C string: it ends at a NUL of the text.
        QByteArray utf8 = message.toUtf8();
        if (const qsizetype nul = utf8.indexOf('\0'); nul >= 0)
            utf8.truncate(nul);
        if (utf8 != QByteArrayView(e.what()))
            disagree(text, "what() \"" + std::string(e.what()) + "\"",
                     "\"" + utf8.toStdString() + "\"");
    }
    if (actual != expected)
        disagree(text, describe(actual), describe(expected));
    return 0;
}
