#pragma once

#include <QString>

// (g) The built service, velumatd, idling with the refresh cycle at 10 ms and nothing due: on
// a simulated port its CPU time as a multiple of the bare loop doing the same job, measured in
// turns; on an LCUS relay board on a pseudo-terminal its wake-ups a second (a board is written
// when an output changes and once a second, so the service has no reason to wake a hundred
// times a second for it); on both its peak memory. The ports and configurations are files in
// the folder dir.
void benchServiceIdleCost(const QString& dir);
