#pragma once

#include <QString>

// The lines the fixture's log holds, for expected timelines: at(1000, "cue ...").
inline QString at(qint64 t, const QString& what)
{
    return QStringLiteral("t=%1 %2").arg(t).arg(what);
}

// A cue by its file name without folder and extension: cue(0, "A1Start").
inline QString cue(qint64 t, const QString& name)
{
    return at(t, QStringLiteral("cue Sounds\\%1.wav").arg(name));
}

// Output n's start and end cues: on(0, 3) is "t=0 cue Sounds\A3Start.wav".
inline QString on(qint64 t, int output)
{
    return cue(t, QStringLiteral("A%1Start").arg(output));
}

inline QString off(qint64 t, int output)
{
    return cue(t, QStringLiteral("A%1Ende").arg(output));
}

// A change of the byte at the default port.
inline QString port(qint64 t, int byte)
{
    return at(t, QStringLiteral("port 888 = %1").arg(byte));
}
