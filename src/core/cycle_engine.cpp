#include "cycle_engine.h"

#include "convert_error.h"
#include "core_services.h"
#include "outputs.h"
#include "row_settings.h"
#include "str_to_int.h"
#include "timer.h"

namespace {

// Output 1's run timer is designed with 0 ms, every other timer with 1000 ms; a cycle sets
// its own interval before it relies on one.
constexpr quint32 firstRunTimerDesignMs = 0;
constexpr quint32 designMs = 1000;

// The timer takes the whole number as an unsigned 32-bit count of milliseconds.
quint32 milliseconds(const QString& text)
{
    return quint32(StrToInt(text));
}

// The run count is optional: a whole number above 0 limits the cycle; anything else, the
// design text and an empty text included, means no limit and is no error.
std::optional<int> runLimit(const QString& text)
{
    try {
        if (const int runs = StrToInt(text); runs > 0)
            return runs;
    } catch (const ConvertError&) {
    }
    return std::nullopt;
}

} // namespace

struct CycleEngine::Cycle {
    Cycle(const CoreServices& services, CycleEngine& engine, int output)
        : output(output)
        , runTimer(
              services.timers, services.events, [&engine, this] { engine.runTick(*this); }, false,
              output == 1 ? firstRunTimerDesignMs : designMs)
        , restTimer(
              services.timers, services.events, [&engine, this] { engine.restTick(*this); }, false,
              designMs)
    {
    }

    const int output;
    CycleRow row;
    Timer runTimer;
    Timer restTimer;
    // The run ticks the cycle has left; nothing for a cycle without a limit.
    std::optional<int> runsLeft;
    // Output 1 arms its rest timer before it toggles, so a rest time that is no number leaves
    // that output unswitched while the others toggle before they fail. Kept as users know it.
    bool armsRestFirst() const { return output == 1; }
};

CycleEngine::CycleEngine(const CoreServices& services, Outputs& outputs)
    : m_outputs(outputs)
{
    for (int n = 1; n <= outputCount; ++n)
        m_cycles[std::size_t(n - 1)] = std::make_unique<Cycle>(services, *this, n);
}

CycleEngine::~CycleEngine() = default;

CycleEngine::Cycle& CycleEngine::cycle(int output)
{
    return *m_cycles.at(std::size_t(output - 1));
}

const CycleRow& CycleEngine::row(int output) const
{
    return m_cycles.at(std::size_t(output - 1))->row;
}

Timer& CycleEngine::runTimer(int output)
{
    return cycle(output).runTimer;
}

Timer& CycleEngine::restTimer(int output)
{
    return cycle(output).restTimer;
}

void CycleEngine::change(int output, CycleRow row)
{
    CycleRow& current = cycle(output).row;
    if (row == current)
        return;
    current = std::move(row);
    emit rowChanged(output);
}

void CycleEngine::setSelected(int output, bool selected)
{
    CycleRow row = this->row(output);
    row.selected = selected;
    change(output, std::move(row));
}

void CycleEngine::setRunTime(int output, const QString& text)
{
    CycleRow row = this->row(output);
    row.runTime = text;
    change(output, std::move(row));
}

void CycleEngine::setRestTime(int output, const QString& text)
{
    CycleRow row = this->row(output);
    row.restTime = text;
    change(output, std::move(row));
}

void CycleEngine::setRunCount(int output, const QString& text)
{
    CycleRow row = this->row(output);
    row.runCount = text;
    change(output, std::move(row));
}

void CycleEngine::clearSelections()
{
    for (int n = 1; n <= outputCount; ++n)
        setSelected(n, false);
}

void CycleEngine::clear()
{
    for (int n = 1; n <= outputCount; ++n)
        change(n, CycleRow{false, {}, {}, {}});
}

void CycleEngine::start()
{
    for (const auto& cycle : m_cycles)
        if (cycle->row.selected)
            startCycle(*cycle);
}

void CycleEngine::stop()
{
    for (const auto& cycle : m_cycles) {
        cycle->runTimer.setEnabled(false);
        cycle->restTimer.setEnabled(false);
    }
}

void CycleEngine::resume()
{
    for (const auto& cycle : m_cycles) {
        cycle->restTimer.setEnabled(false);
        // Off first, so that the run timer counts from now even when it was running.
        cycle->runTimer.setEnabled(false);
        if (!cycle->row.selected)
            continue;
        cycle->runsLeft.reset();
        cycle->runTimer.setEnabled(true);
        cycle->runTimer.setInterval(milliseconds(cycle->row.runTime));
        cycle->runsLeft = runLimit(cycle->row.runCount);
    }
}

void CycleEngine::startCycle(Cycle& cycle)
{
    // Counting starts afresh. A run time that is no number leaves the output unstarted, and
    // a timer left running by it cycles without a limit.
    cycle.runsLeft.reset();
    // Enabled before the conversion: a run time that is no number leaves the timer enabled
    // with the interval it had.
    cycle.runTimer.setEnabled(true);
    cycle.runTimer.setInterval(milliseconds(cycle.row.runTime));
    cycle.runsLeft = runLimit(cycle.row.runCount);
    m_outputs.toggle(cycle.output);
}

void CycleEngine::runTick(Cycle& cycle)
{
    if (cycle.runsLeft && --*cycle.runsLeft == 0) {
        // The last run: the output toggles as usual and the cycle rests for good, without
        // reading the rest time.
        cycle.runTimer.setEnabled(false);
        cycle.restTimer.setEnabled(false);
        m_outputs.toggle(cycle.output);
        return;
    }
    if (cycle.armsRestFirst()) {
        armRestTimer(cycle);
        m_outputs.toggle(cycle.output);
    } else {
        m_outputs.toggle(cycle.output);
        armRestTimer(cycle);
    }
    cycle.runTimer.setEnabled(false);
}

void CycleEngine::armRestTimer(Cycle& cycle)
{
    cycle.restTimer.setEnabled(true);
    cycle.restTimer.setInterval(milliseconds(cycle.row.restTime));
}

void CycleEngine::restTick(Cycle& cycle)
{
    // The run timer keeps the interval set at switching-on.
    cycle.runTimer.setEnabled(true);
    cycle.restTimer.setEnabled(false);
}

void CycleEngine::restoreSettings(const Settings& remembered)
{
    for (int n = 1; n <= outputCount; ++n) {
        CycleRow row = this->row(n);
        // A cycle's fields are numbers and flags, the same in every locale.
        restoreRow(row, remembered, n, QLocale::c());
        change(n, std::move(row));
    }
}

void CycleEngine::saveSettings(Settings& settings) const
{
    for (int n = 1; n <= outputCount; ++n)
        saveRowSettings(n, settings);
}

void CycleEngine::saveRowSettings(int output, Settings& settings) const
{
    saveRow(row(output), settings, output, QLocale::c());
}
