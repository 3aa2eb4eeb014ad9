#pragma once

#include "auto_window.h"
#include "time_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <array>

// The windows' controls of each output by their names, as the tests address them. The
// numbers follow no rule the tests could compute, so they are written out once, here.

// Output n's controls in "Automatisierung", by the names the window gives them.
struct AutoRowNames {
    QCheckBox* TAuto::*selection;
    QLineEdit* TAuto::*runTime;
    QLineEdit* TAuto::*restTime;
    QLineEdit* TAuto::*runCount;
    QLabel* TAuto::*panel;
    std::array<QLabel * TAuto::*, 3> labels;
};

inline const std::array<AutoRowNames, 8> autoRowNames = {{
    {&TAuto::CheckBox1,
     &TAuto::Edit1,
     &TAuto::Edit2,
     &TAuto::Edit3,
     &TAuto::Panel1,
     {&TAuto::Label1, &TAuto::Label2, &TAuto::Label3}},
    {&TAuto::CheckBox2,
     &TAuto::Edit6,
     &TAuto::Edit4,
     &TAuto::Edit5,
     &TAuto::Panel2,
     {&TAuto::Label4, &TAuto::Label5, &TAuto::Label6}},
    {&TAuto::CheckBox3,
     &TAuto::Edit9,
     &TAuto::Edit7,
     &TAuto::Edit8,
     &TAuto::Panel3,
     {&TAuto::Label7, &TAuto::Label8, &TAuto::Label9}},
    {&TAuto::CheckBox4,
     &TAuto::Edit12,
     &TAuto::Edit10,
     &TAuto::Edit11,
     &TAuto::Panel4,
     {&TAuto::Label10, &TAuto::Label11, &TAuto::Label12}},
    {&TAuto::CheckBox5,
     &TAuto::Edit15,
     &TAuto::Edit13,
     &TAuto::Edit14,
     &TAuto::Panel5,
     {&TAuto::Label13, &TAuto::Label14, &TAuto::Label15}},
    {&TAuto::CheckBox6,
     &TAuto::Edit18,
     &TAuto::Edit16,
     &TAuto::Edit17,
     &TAuto::Panel6,
     {&TAuto::Label16, &TAuto::Label17, &TAuto::Label18}},
    {&TAuto::CheckBox7,
     &TAuto::Edit21,
     &TAuto::Edit19,
     &TAuto::Edit20,
     &TAuto::Panel7,
     {&TAuto::Label19, &TAuto::Label20, &TAuto::Label21}},
    {&TAuto::CheckBox8,
     &TAuto::Edit24,
     &TAuto::Edit22,
     &TAuto::Edit23,
     &TAuto::Panel8,
     {&TAuto::Label22, &TAuto::Label23, &TAuto::Label24}},
}};

// Output n's controls in "Zeitschaltung", by the names the window gives them.
struct TimeRowNames {
    QCheckBox* TTime1::*selection;
    QLineEdit* TTime1::*startTime;
    QLineEdit* TTime1::*startDate;
    QCheckBox* TTime1::*everyDay;
    QLineEdit* TTime1::*endDate;
    QLineEdit* TTime1::*endTime;
    QFrame* TTime1::*startPanel;
    QFrame* TTime1::*endPanel;
};

inline const std::array<TimeRowNames, 8> timeRowNames = {{
    {&TTime1::CheckBox1, &TTime1::Edit1, &TTime1::Edit13, &TTime1::CheckBox9, &TTime1::Edit23,
     &TTime1::Edit25, &TTime1::Panel1, &TTime1::Panel16},
    {&TTime1::CheckBox2, &TTime1::Edit2, &TTime1::Edit15, &TTime1::CheckBox10, &TTime1::Edit3,
     &TTime1::Edit5, &TTime1::Panel2, &TTime1::Panel9},
    {&TTime1::CheckBox3, &TTime1::Edit4, &TTime1::Edit16, &TTime1::CheckBox11, &TTime1::Edit8,
     &TTime1::Edit11, &TTime1::Panel3, &TTime1::Panel10},
    {&TTime1::CheckBox4, &TTime1::Edit6, &TTime1::Edit18, &TTime1::CheckBox12, &TTime1::Edit14,
     &TTime1::Edit17, &TTime1::Panel4, &TTime1::Panel11},
    {&TTime1::CheckBox5, &TTime1::Edit7, &TTime1::Edit19, &TTime1::CheckBox13, &TTime1::Edit20,
     &TTime1::Edit26, &TTime1::Panel5, &TTime1::Panel12},
    {&TTime1::CheckBox6, &TTime1::Edit9, &TTime1::Edit21, &TTime1::CheckBox14, &TTime1::Edit27,
     &TTime1::Edit28, &TTime1::Panel6, &TTime1::Panel13},
    {&TTime1::CheckBox7, &TTime1::Edit10, &TTime1::Edit22, &TTime1::CheckBox15, &TTime1::Edit29,
     &TTime1::Edit30, &TTime1::Panel7, &TTime1::Panel14},
    {&TTime1::CheckBox8, &TTime1::Edit12, &TTime1::Edit24, &TTime1::CheckBox16, &TTime1::Edit31,
     &TTime1::Edit32, &TTime1::Panel8, &TTime1::Panel15},
}};

// The edits in the order of the schedule file's lines: per output the start time, start date,
// end time and end date.
inline std::array<QLineEdit * TTime1::*, 32> scheduleFileOrder()
{
    std::array<QLineEdit * TTime1::*, 32> order{};
    for (std::size_t n = 0; n < timeRowNames.size(); ++n) {
        const TimeRowNames& row = timeRowNames[n];
        order[4 * n] = row.startTime;
        order[4 * n + 1] = row.startDate;
        order[4 * n + 2] = row.endTime;
        order[4 * n + 3] = row.endDate;
    }
    return order;
}
