#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// What opening a schedule file must give, worked out on the bytes directly: the text ends at
// the first NUL, every byte is the character of the same number, each CR LF, lone CR and
// lone LF becomes CR LF, and the first 32 lines are the fields (empty past the last line).
struct ScheduleReference {
    QString text;
    std::array<QString, 32> fields;
};

ScheduleReference referenceSchedule(const QByteArray& bytes);
