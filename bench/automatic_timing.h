#pragma once

#include <QString>

// (d) The switch times of output 1 under automatic control with a run time of 20 ms and a
// rest time of 10 ms, against the ideal timeline; the port is a file in the folder dir.
void benchAutomaticTiming(const QString& dir);
