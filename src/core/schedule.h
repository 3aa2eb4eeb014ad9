#pragma once

#include "memo_text.h"
#include "schedule_file.h"

#include <QObject>

class TimeSwitch;

// The time switch's schedule: the memo, a free text whose first 32 lines are the schedule, and
// the file it is saved to and opened from. Saving puts the time switch's 32 texts in front of
// the memo's lines and writes the memo; opening reads a file into the memo and takes its first
// 32 lines as the time switch's texts (missing lines as empty texts). The memo's other lines
// travel with the file untouched.
class Schedule : public QObject {
    Q_OBJECT
public:
    explicit Schedule(TimeSwitch& timeSwitch);

    const MemoText& memo() const { return m_memo; }
    // The user's own changes to the memo.
    void setMemoText(const QString& text);

    // Puts the 32 texts in front of the memo's lines, as the first step of saving. They stay
    // in the memo whether the file is then written or not.
    void addTextsToMemo();
    // Writes the memo to the file. Failures throw the platform's file errors; the old file
    // stays whole.
    void writeMemo(const QString& fileName) const;
    // Reads the file into the memo and its first 32 lines into the time switch. Failures throw
    // the platform's file errors and change nothing.
    void open(const QString& fileName);

    // How the schedule reaches its file; a test injects a failing write through it.
    ScheduleFile& file() { return m_file; }

signals:
    void memoChanged();
    // A file has been read into the memo and the time switch.
    void opened();

private:
    TimeSwitch& m_timeSwitch;
    MemoText m_memo;
    ScheduleFile m_file;
};
