#pragma once

#include "moment_reader.h"
#include "output_count.h"
#include "place.h"
#include "remembers_settings.h"
#include "time_row.h"
#include "time_row_rule.h"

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
// the middle of the shown second, whether the row's start or end moment has come, and switch
// the output when it has: on at the start and off at the end, the reverse, or toggled at both,
// as the row's action says. Switching the time control on arms the start watcher of every
// selected output; switching it off stops the start watchers, while an armed end watcher
// still switches its output back. An every-day row switches on the days of the week it names;
// a period belongs to the day it starts on. A start or end may follow the sun at the place the
// settings name, kept inside the row's limits.
//
// A moment written exactly in the clock face's formats has come when it lies after the latest
// clock reading its watcher compared against and not after the present one, so a clock that
// steps forward or back switches every moment once; other texts match by plain equality with
// the clock face's texts. An every-day row keeps its dates on the clock face's date and goes
// on switching day after day.
//
// Catching up: at the start of a run with the time control on, and when the clock is set back far,
// a row whose period holds the present moment puts its output in the state the row gives it
// now; a moment already past is otherwise never switched.
//
// Outputs are switched only by Outputs::toggle(), with its cue, where they are not yet in the
// state the row gives them.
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
    // Catching up, once the time control is on: each selected output whose row's period holds
    // the present moment is put in the state the row gives it now, and its end is watched; the
    // other outputs are left alone. Only the outputs named, or all.
    void catchUp(const QList<int>& outputs = {});
    // Whether the start of a run, and a clock set back far, catch up (by default they do).
    bool catchesUp() const { return m_catchUp; }
    void setCatchUp(bool catchUp) { m_catchUp = catchUp; }

    // Where the sun's moments are taken; none where the settings name no place.
    const std::optional<Place>& place() const { return m_place; }
    void setPlace(const std::optional<Place>& place);

    // Why a row cannot switch (its rule's problem), empty when it can.
    QString problem(int output) const;
    // The next start and end of each selected row from the present moment on, with the time
    // zone's offset; and why a row switches no more, where it does not.
    struct Next {
        int output;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        QString remark;
    };
    QList<Next> nextMoments() const;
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
    // What nextMoments() gives has changed.
    void nextMomentsChanged();
    // Something a person running the program unattended wants to read once: a sun moment that
    // does not happen on a day, so that the row switches nothing for it.
    void notice(const QString& text);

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
    // The present moment, as the clock face will show it at its next tick.
    QDateTime now() const;
    // The rule of the output's row as it reads now.
    const TimeRowRule& ruleOf(int output) const;
    // The moment of a row's start or end, as its date text and rule give it; none for a text that
    // is no moment.
    std::optional<qint64> momentOf(Switch& row, bool start);
    bool arrived(Watch& watch, const std::optional<qint64>& moment, const QString& time,
                 const QString& date, bool* steppedBack = nullptr);
    void watchStart(Switch& row);
    void watchEnd(Switch& row);
    // Switches the output as the row's action says at its start, or at its end.
    void switchAt(Switch& row, bool start);
    void catchUp(Switch& row);
    // Tells listeners when the next moments have changed.
    void checkNextMoments();

    const Clock& m_clock;
    Outputs& m_outputs;
    const ClockFace& m_face;
    std::array<std::unique_ptr<Switch>, outputCount> m_switches;
    // Reads the clock face's texts, which every watcher compares against.
    MomentReader m_faceReader;
    std::optional<Place> m_place;
    bool m_catchUp = true;
    QList<Next> m_lastNext;
};
