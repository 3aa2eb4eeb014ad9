#pragma once

#include "cycle_row.h"
#include "output_count.h"
#include "remembers_settings.h"

#include <QObject>
#include <array>
#include <memory>
#include <optional>

class Outputs;
class Timer;
struct CoreServices;

// Automatic control: per output a run timer and a rest timer that hand over to each other.
// Switching on starts the cycle of every selected output: it toggles the output at once and
// arms the run timer with the run time; each run tick toggles the output again and arms the
// rest timer with the rest time, read anew at every run; the rest tick re-arms the run timer.
// So an output toggles at 0, R, 2R + S, 3R + 2S, ... A run count N (a whole number above 0,
// read at switching-on) ends the cycle at its N-th run tick; any other text means no limit.
// Switching off stops every timer; the outputs keep their states.
//
// Outputs are switched only by Outputs::toggle(), so every switch is a toggle from the
// present state, with its cue. A text that is no number fails where it is converted, through
// the event boundary, and the steps before it stay done.
class CycleEngine : public QObject, public RemembersSettings {
    Q_OBJECT
public:
    CycleEngine(const CoreServices& services, Outputs& outputs);
    ~CycleEngine() override;

    const CycleRow& row(int output) const;
    // Takes the row as the window shows it; announces it when it changed.
    void setRow(int output, CycleRow row) { change(output, std::move(row)); }
    void setSelected(int output, bool selected);
    void setRunTime(int output, const QString& text);
    void setRestTime(int output, const QString& text);
    void setRunCount(int output, const QString& text);
    // Unselects every output; running cycles go on.
    void clearSelections();
    // Empties every text and unselects every output. Running cycles go on and fail at their
    // next run tick on the empty rest time.
    void clear();

    // Switching automatic control on: starts the cycle of every selected output, in the order
    // of the outputs. A run time that is no number stops the start at that output.
    void start();
    // Switching it off: stops every run and rest timer.
    void stop();
    // Takes the rows as they are now without switching anything at this moment: every selected
    // output's cycle starts its next run afresh, its run timer counting the run time from now
    // and its run count from the start; an output not selected rests. A run time that is no
    // number stops this at that output.
    void resume();

    // Output n's timers, run timer and rest timer (Timer<2n-1> and Timer<2n> of the window).
    Timer& runTimer(int output);
    Timer& restTimer(int output);

    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;
    // The fields of one output's row that differ from a new row's.
    void saveRowSettings(int output, Settings& settings) const;

signals:
    // A row's selection or texts changed, by a setter or by the engine itself.
    void rowChanged(int output);

private:
    struct Cycle;

    Cycle& cycle(int output);
    void change(int output, CycleRow row);
    void startCycle(Cycle& cycle);
    void runTick(Cycle& cycle);
    void restTick(Cycle& cycle);
    void armRestTimer(Cycle& cycle);

    Outputs& m_outputs;
    std::array<std::unique_ptr<Cycle>, outputCount> m_cycles;
};
