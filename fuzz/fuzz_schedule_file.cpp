#include "memo_text.h"
#include "schedule_file.h"
#include "schedule_reference.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Opens arbitrary bytes as a schedule file the way the time-switch window does (the file's
// text into the memo, then the memo's first 32 lines into the fields) and checks the result
// against the reference, that no field holds a line break, that opening the saved memo text
// again gives the same, and that a save after the open puts the 32 fields in front of the
// opened text. The bytes are taken in memory: reading a file costs ScheduleFile::read a
// buffer of the whole capacity, which under the address sanitizer would slow every run to
// milliseconds.

namespace {

using Fields = std::array<QString, 32>;

void check(bool ok, const char* what, const QString& detail = {})
{
    if (ok)
        return;
    std::fprintf(stderr, "schedule file: %s \"%s\"\n", what, detail.toUtf8().constData());
    std::abort();
}

Fields fieldsOf(const MemoText& memo)
{
    Fields fields;
    for (int i = 0; i < int(fields.size()); ++i)
        fields[std::size_t(i)] = memo.line(i);
    return fields;
}

// What ScheduleFile::write stores and ScheduleFile::read gives back.
MemoText open(const QByteArray& bytes)
{
    MemoText memo;
    memo.setText(ScheduleFile::textOf(bytes));
    return memo;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ScheduleReference expected = referenceSchedule(bytes);

    MemoText memo = open(bytes);
    const QString openedText = memo.text();
    check(openedText == expected.text, "memo text differs from the reference", openedText);
    check(!openedText.contains(QChar(u'\0')), "NUL in the memo text", openedText);
    check(MemoText::withCrLf(openedText) == openedText, "line breaks not idempotent", openedText);

    const Fields fields = fieldsOf(memo);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        check(!fields[i].contains(u'\r') && !fields[i].contains(u'\n'), "line break in a field",
              fields[i]);
        check(fields[i] == expected.fields[i], "field differs from the reference", fields[i]);
    }

    const MemoText reopened = open(openedText.toLatin1());
    check(reopened.text() == openedText, "saved memo text reads back differently", reopened.text());
    check(fieldsOf(reopened) == fields, "saved memo text gives other fields", reopened.text());

    QString savedText;
    for (const QString& field : fields)
        savedText += field + QStringLiteral("\r\n");
    savedText += openedText;
    for (int i = 0; i < int(fields.size()); ++i)
        memo.insertLine(i, fields[std::size_t(i)]);
    check(memo.text() == savedText, "save did not put the fields in front", memo.text());
    check(fieldsOf(open(memo.text().toLatin1())) == fields, "open after save gives other fields",
          memo.text());
    return 0;
}
