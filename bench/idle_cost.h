#pragma once

#include <QString>

// (c) CPU time and peak memory of the real program idling with the refresh cycle at 10 ms,
// and its CPU time as a multiple of a bare loop doing the same job and of a bare Qt program
// doing it on the event loop Velumat keeps, measured in turns; their simulated ports are
// files in the folder dir.
void benchIdleCost(const QString& dir);
