#pragma once

#include "form.h"
#include "remembers_settings.h"
#include "timer.h"

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class OutputsAndClock;
struct Services;

// The automatic-control window "Automatisierung". Per output it holds a selection box, a run
// time and a rest time in milliseconds, and a run timer and a rest timer that hand over to
// each other: the run tick toggles the output and arms the rest timer, the rest tick re-arms
// the run timer. The run time is read once per switching-on, the rest time at every run tick.
// A run count N ("Anzahl der Laufzeiten", a whole number above 0, read at switching-on) ends
// the cycle at its N-th run tick; any other text means no limit.
//
// Outputs are switched only through the main window's clickLedButton() (OutputsAndClock),
// so every switch is a toggle from the output's present state, with its cue and LED. The
// timers run whether the window is shown or hidden; only stopCycles() stops them.
//
// Row n: selection box CheckBox<n>; run-time, rest-time and run-count edits Edit1, Edit2,
// Edit3 for output 1 and Edit<3n>, Edit<3n-2>, Edit<3n-1> for the others; Panel<n>; labels
// Label<3n-2> to Label<3n>; run timer Timer<2n-1>, rest timer Timer<2n>.
class TAuto : public Form, public RemembersSettings {
    Q_OBJECT
public:
    TAuto(Services& services, OutputsAndClock& form1);
    ~TAuto() override;

    // Switching automatic control on: starts the cycle of every selected output.
    void startCycles();
    // Switching it off: stops every run and rest timer; the outputs stay as they are.
    void stopCycles();

    // Every edit and selection box is remembered.
    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;

    // Controls.
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox8;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLineEdit* Edit13;
    QLineEdit* Edit14;
    QLineEdit* Edit15;
    QLineEdit* Edit16;
    QLineEdit* Edit17;
    QLineEdit* Edit18;
    QLineEdit* Edit19;
    QLineEdit* Edit20;
    QLineEdit* Edit21;
    QLineEdit* Edit22;
    QLineEdit* Edit23;
    QLineEdit* Edit24;
    QLabel* Panel1;
    QLabel* Panel2;
    QLabel* Panel3;
    QLabel* Panel4;
    QLabel* Panel5;
    QLabel* Panel6;
    QLabel* Panel7;
    QLabel* Panel8;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label24;
    QPushButton* Button1;
    QPushButton* Button2;
    QStatusBar* StatusBar1;

    Timer Timer1;
    Timer Timer2;
    Timer Timer3;
    Timer Timer4;
    Timer Timer5;
    Timer Timer6;
    Timer Timer7;
    Timer Timer8;
    Timer Timer9;
    Timer Timer10;
    Timer Timer11;
    Timer Timer12;
    Timer Timer13;
    Timer Timer14;
    Timer Timer15;
    Timer Timer16;

    // Handlers.
    void FormActivate() override;
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();
    void Timer6Timer();
    void Timer7Timer();
    void Timer8Timer();
    void Timer9Timer();
    void Timer10Timer();
    void Timer11Timer();
    void Timer12Timer();
    void Timer13Timer();
    void Timer14Timer();
    void Timer15Timer();
    void Timer16Timer();
    void Button1Click();
    void Button2Click();

private:
    // One output's cycle.
    struct CycleRow {
        int output;
        QCheckBox* selection;
        QLineEdit* runTime;
        QLineEdit* restTime;
        QLineEdit* runCount;
        Timer* runTimer;
        Timer* restTimer;
        // Output 1 arms its rest timer before it toggles, so a rest time that is no number
        // leaves that output unswitched while the others have already toggled.
        bool armsRestFirst;
    };

    void buildControls(Services& services);
    void buildRow(int output);
    void buildButtons(Services& services);
    void startCycle(const CycleRow& row);
    void runTick(const CycleRow& row);
    void restTick(const CycleRow& row);
    void armRestTimer(const CycleRow& row);
    // Calls visit(key, control) for every remembered control.
    template <class Visit> void forEachRemembered(Visit visit) const;

    OutputsAndClock& m_form1;
    std::array<CycleRow, 8> m_rows{};
    // Edit1 to Edit24, in the order of their names.
    std::array<QLineEdit*, 24> m_edits{};
    // Per output, the run ticks its cycle has left; nothing for a cycle without a limit.
    std::array<std::optional<int>, 8> m_runsLeft{};
};
