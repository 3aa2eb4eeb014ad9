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

// A change of the byte at the default port.
inline QString port(qint64 t, int byte)
{
    return at(t, QStringLiteral("port 888 = %1").arg(byte));
}
