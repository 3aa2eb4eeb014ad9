/*
 * Walks the bytes once, building the normalised text and the list of its lines side by side, then
 * copies at most 32 lines into the fields.
 */
#include "schedule_reference.h"

#include <QChar>

#include <vector>

ScheduleReference referenceSchedule(const QByteArray& bytes)
{
    ScheduleReference result;
    std::vector<QString> lines(1);
    for (qsizetype i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r' || byte == '\n') {
            // Skips the LF of a CR LF, which would otherwise count as a second break. LF CR does
            // count as two.
            if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            result.text += u"\r\n";
            lines.emplace_back();
        } else {
            result.text += QChar(char16_t(byte));
            lines.back() += QChar(char16_t(byte));
        }
    }
    for (std::size_t i = 0; i < result.fields.size() && i < lines.size(); ++i)
        result.fields[i] = lines[i];
    return result;
}
