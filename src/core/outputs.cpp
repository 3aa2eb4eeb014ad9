/*
 * Holds the outputs' states and names and announces their changes by signals. toggle() and
 * setAll() both switch through set(), the one place that writes a state.
 */
#include "outputs.h"

#include "cue_requests.h"

#include <QScopedValueRollback>

static_assert(outputCount == 8, "the output byte packs eight outputs");

Outputs::Outputs(CueRequests& cues)
    : m_cues(cues)
{
}

void Outputs::toggle(int output)
{
    const bool on = !isOn(output);
    // The cue is requested before set() emits changed(), so the request is already made when
    // receivers run.
    m_cues.request(on ? startCue(output) : endCue(output));
    set(output, on);
}

void Outputs::set(int output, bool on)
{
    bool& state = m_on.at(std::size_t(output - 1));
    if (state == on)
        return;
    state = on;
    emit changed(output, on);
}

void Outputs::setAll(bool on)
{
    {
        // The flag falls back at the end of this block, so receivers of allSet() no longer see
        // isSettingAll().
        const QScopedValueRollback settingAll(m_settingAll, true);
        for (int n = 1; n <= outputCount; ++n)
            set(n, on);
    }
    emit allSet(on);
}

void Outputs::setName(int output, const QString& name)
{
    QString& current = m_names.at(std::size_t(output - 1));
    if (current == name)
        return;
    current = name;
    emit nameChanged(output);
}

QString Outputs::startCue(int output)
{
    return QStringLiteral("Sounds\\A%1Start.wav").arg(output);
}

QString Outputs::endCue(int output)
{
    return QStringLiteral("Sounds\\A%1Ende.wav").arg(output);
}
