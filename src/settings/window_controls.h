#pragma once

#include "output_count.h"

#include <array>

// The controls that show each output's remembered values in the windows "Automatisierung" and
// "Zeitschaltung", by the numbers in their names ("Edit6"). The windows name their controls
// from these tables, and the settings file names each value after its control ("Auto/Edit6"
// is output 2's run time), as every earlier version wrote it. The numbers follow no rule, so
// they are written out once, here.

// Output n's cycle in "Automatisierung": its selection box CheckBox<n> and three edits.
struct CycleControls {
    int selection;
    int runTime;
    int restTime;
    int runCount;
};
inline constexpr std::array<CycleControls, outputCount> cycleControls = {{{1, 1, 2, 3},
                                                                          {2, 6, 4, 5},
                                                                          {3, 9, 7, 8},
                                                                          {4, 12, 10, 11},
                                                                          {5, 15, 13, 14},
                                                                          {6, 18, 16, 17},
                                                                          {7, 21, 19, 20},
                                                                          {8, 24, 22, 23}}};

// Output n's row in "Zeitschaltung": its selection and every-day boxes and four edits.
struct SwitchControls {
    int selection;
    int everyDay;
    int startTime;
    int startDate;
    int endTime;
    int endDate;
};
inline constexpr std::array<SwitchControls, outputCount> switchControls = {
    {{1, 9, 1, 13, 25, 23},
     {2, 10, 2, 15, 5, 3},
     {3, 11, 4, 16, 11, 8},
     {4, 12, 6, 18, 17, 14},
     {5, 13, 7, 19, 26, 20},
     {6, 14, 9, 21, 28, 27},
     {7, 15, 10, 22, 30, 29},
     {8, 16, 12, 24, 32, 31}}};
