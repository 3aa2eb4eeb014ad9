#pragma once

#include <QString>

// (c) CPU time and peak memory of the real program idling with the refresh cycle at 10 ms;
// its simulated port is a file in the folder dir.
void benchIdleCost(const QString& dir);
