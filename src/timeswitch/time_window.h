#pragma once

#include "file_dialog.h"
#include "form.h"
#include "memo_text.h"
#include "remembers_settings.h"
#include "schedule_file.h"
#include "switch_row.h"
#include "timer.h"

#include <array>

class QAction;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class OutputsAndClock;
struct Services;

// The time-switch window: per output a start and an end moment, each a time text and a
// date text, watched once a second by a start watcher and an end watcher that compare them
// with the main window's clock and date labels and toggle the output when the moment has
// come. The menu "Datei" saves the 32 texts to a schedule file through the memo and loads
// them back.
//
// A moment written exactly in the labels' formats has come when it lies after the latest
// clock reading its watcher compared against and not after the present one, so a clock that
// steps forward or back switches every moment once; other texts match by plain equality.
// An every-day row keeps its dates on the date label's and goes on switching day after day.
//
// Of the main window it uses only the texts of the clock label and the date label and the
// code click of an output's LED button, through OutputsAndClock.
class TTime1 : public Form, public RemembersSettings {
    Q_OBJECT
public:
    TTime1(Services& services, OutputsAndClock& form1);
    ~TTime1() override;

    // Switching the time control on: arms the start watcher of every selected output.
    void startWatchers();
    // Switching it off: stops every start watcher; armed end watchers keep running.
    void stopWatchers();
    // The main window's date label shows another date: every-day rows take it over.
    void dateLabelChanged();

    // Every edit and check box is remembered, and the file names the two dialogs offer. A
    // restored every-day row takes today's date.
    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;

    // How the schedule reaches its file; a test injects a failing write through it.
    ScheduleFile& scheduleFile() { return m_scheduleFile; }

    // Reads the schedule file into the memo and the 32 edits, as "Öffnen" does with the name
    // from its dialog. Failures throw the platform's file errors and change nothing.
    void openSchedule(const QString& fileName);

signals:
    // A schedule file has been read into the edits.
    void scheduleOpened();

public:
    // Controls.
    QMenuBar* MainMenu1;
    QMenu* Datei1;
    QAction* ffnen1;
    QAction* Speicher1;
    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    QFrame* Panel4;
    QFrame* Panel5;
    QFrame* Panel6;
    QFrame* Panel7;
    QFrame* Panel8;
    QFrame* Panel9;
    QFrame* Panel10;
    QFrame* Panel11;
    QFrame* Panel12;
    QFrame* Panel13;
    QFrame* Panel14;
    QFrame* Panel15;
    QFrame* Panel16;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox8;
    QCheckBox* CheckBox9;
    QCheckBox* CheckBox10;
    QCheckBox* CheckBox11;
    QCheckBox* CheckBox12;
    QCheckBox* CheckBox13;
    QCheckBox* CheckBox14;
    QCheckBox* CheckBox15;
    QCheckBox* CheckBox16;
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
    QLineEdit* Edit25;
    QLineEdit* Edit26;
    QLineEdit* Edit27;
    QLineEdit* Edit28;
    QLineEdit* Edit29;
    QLineEdit* Edit30;
    QLineEdit* Edit31;
    QLineEdit* Edit32;
    QPlainTextEdit* Memo1;
    QPushButton* Button2;
    QStatusBar* StatusBar1;

    FileDialog SaveDialog1;
    FileDialog OpenDialog1;

    // Start watchers of outputs 1 to 8, then their end watchers.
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
    void CheckBox9Click();
    void CheckBox10Click();
    void CheckBox11Click();
    void CheckBox12Click();
    void CheckBox13Click();
    void CheckBox14Click();
    void CheckBox15Click();
    void CheckBox16Click();
    void Button2Click();
    void ffnen1Click();
    void Speicher1Click();

private:
    void buildMenu();
    QGridLayout* buildRows();
    void buildRow(int output, QGridLayout* body);
    // Fills in the row's start-panel controls.
    QFrame* startPanel(SwitchRow& row);
    // Fills in the row's end-panel controls.
    QFrame* endPanel(SwitchRow& row);

    // The 32 edits in the order of the schedule file's lines: per output its start time,
    // start date, end time and end date.
    std::array<QLineEdit*, 32> scheduleEdits() const;

    void watchStart(SwitchRow& row);
    void watchEnd(SwitchRow& row);
    void everyDay(const SwitchRow& row);
    // Every-day rows take this date into both their date edits.
    void followDate(const QString& date);
    // The moment the clock and date labels show, if they show one.
    std::optional<qint64> clockReading();
    // Whether the watcher's moment, as its two edits hold it, has come at this tick; moves
    // the watcher's remembered reading on to the present one.
    bool arrived(SwitchRow::Watch& watch, const QLineEdit* timeEdit, const QLineEdit* dateEdit);

    // The user may have edited the memo since it was last shown: its text is taken over
    // before a command uses the memo.
    void takeMemoEdits();
    void showMemo();

    // Calls visit(key, control) for every remembered edit and check box.
    template <class Visit> void forEachRemembered(Visit visit) const;

    Services& m_services;
    OutputsAndClock& m_form1;
    std::array<SwitchRow, 8> m_rows;
    MemoText m_memo;
    QString m_memoShown;
    MomentReader m_labels;
    ScheduleFile m_scheduleFile;
};
