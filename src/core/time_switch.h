#pragma once

#include "moment_reader.h"
#include "output_count.h"
#include "remembers_settings.h"
#include "time_row.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class Clock;
class ClockFace;
class Outputs;
class Timer;
struct CoreServices;

// The time switch: per output a start watcher and an end watcher that look once a second, in
// the middle of the shown second, whether the row's start or end moment has come, and toggle
// the output when it has. Switching the time control on arms the start watcher of every
// selected output; switching it off stops the start watchers, while an armed end watcher
// still switches its output back.
//
// A moment written exactly in the clock face's formats has come when it lies after the latest
// clock reading its watcher compared against and not after the present one, so a clock that
// steps forward or back switches every moment once; other texts match by plain equality with
// the clock face's texts. An every-day row keeps its dates on the clock face's date and goes
// on switching day after day.
//
// Outputs are switched only by Outputs::toggle(), so every switch is a toggle from the
// present state, with its cue.
class TimeSwitch : public QObject, public RemembersSettings {
    Q_OBJECT
public:
    // The schedule file holds per output its start time, start date, end time and end date.
    static constexpr int linesPerOutput = 4;
    static constexpr int scheduleTextCount = linesPerOutput * outputCount;

    TimeSwitch(const CoreServices& services, Outputs& outputs, const ClockFace& face);
    ~TimeSwitch() override;

    const TimeRow& row(int output) const;
    // Takes the row as the window shows it; announces it when it changed. A row whose every-day
    // box is ticked now takes the clock face's date into both dates.
    void setRow(int output, TimeRow row);
    void setSelected(int output, bool selected);
    // Ticking it puts the clock face's date into both date texts; clearing it keeps the dates.
    void setEveryDay(int output, bool everyDay);
    void setStartTime(int output, const QString& text);
    void setStartDate(int output, const QString& text);
    void setEndTime(int output, const QString& text);
    void setEndDate(int output, const QString& text);

    // The 32 texts in the order of the schedule file's lines; setting them leaves the boxes.
    QStringList scheduleTexts() const;
    void setScheduleTexts(const QStringList& texts);

    // Switching the time control on: arms the start watcher of every selected output that is
    // not armed yet. It counts from the present reading, so a moment already passed is not
    // switched.
    void start();
    // Switching it off: stops every start watcher; armed end watchers keep running.
    void stop();

    // Output n's watchers (Timer<n> and Timer<n+8> of the window).
    Timer& startWatcher(int output);
    Timer& endWatcher(int output);

    // Every text and box. A restored every-day row takes today's date.
    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;
    // The fields of one output's row that differ from a new row's, times and dates in the
    // file's formats.
    void saveRowSettings(int output, Settings& settings) const;

signals:
    // A row's boxes or texts changed, by a setter or by the time switch itself.
    void rowChanged(int output);

private:
    struct Switch;
    struct Watch;

    Switch& switchOf(int output);
    // The field of a row on the line of the output's lines in a schedule file.
    static QString TimeRow::*scheduleField(int line);
    void change(int output, TimeRow row);
    // Every-day rows take this date into both their date texts.
    void followDate(const QString& date);
    // The moment the clock face shows, if it shows one.
    std::optional<qint64> clockReading();
    bool arrived(Watch& watch, const QString& time, const QString& date);
    void watchStart(Switch& row);
    void watchEnd(Switch& row);

    const Clock& m_clock;
    Outputs& m_outputs;
    const ClockFace& m_face;
    std::array<std::unique_ptr<Switch>, outputCount> m_switches;
    // Reads the clock face's texts, which every watcher compares against.
    MomentReader m_faceReader;
};
