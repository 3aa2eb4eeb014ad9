#pragma once

#include "file_dialog.h"
#include "form.h"
#include "output_count.h"
#include "remembers_settings.h"
#include "time_row.h"

#include <QLocale>
#include <array>
#include <optional>

class ElidingLabel;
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
class Schedule;
class TimeSwitch;
struct Services;

// The time-switch window "Zeitschaltung": a view of the engine's time switch and schedule.
// Per output it shows a start and an end moment, each a time text (a clock time or a sun
// moment) and a date text with the limits that keep the time inside a window of the day, the
// selection box, the every-day box with the days of the week it switches on, and what the start
// and end do; it passes what the user ticks, picks and types into the time switch at once. The
// time switch's changes (a restore, a new day for an every-day row, an opened schedule) come
// back to the controls, and each selected row tells its next start and end. An every-day row's
// date edits are locked, a dated row's days. The menu "Datei" saves the 32 texts to a schedule
// file through the memo and loads them back.
//
// Every edit, caption and panel is as wide as the texts it shows under the clock's regional
// settings, in the program's language; the window grows where it must.
//
// It remembers the file names its two dialogs offer; the rows are the engine's to remember.
class TTime1 : public Form, public RemembersSettings {
    Q_OBJECT
public:
    TTime1(Services& services, TimeSwitch& timeSwitch, Schedule& schedule);
    ~TTime1() override;

    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;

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

    // Handlers.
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

protected:
    void FormActivate() override;
    void changeEvent(QEvent* event) override;

private:
    // One output's controls, one per field of its row, in the order of the row's table.
    using RowControls = std::array<QWidget*, TimeRow::fieldCount>;

    void buildMenu();
    QGridLayout* buildRows();
    void buildRow(int output, QGridLayout* body);
    // Makes the control of a field of the row, named as the row's table names it.
    QWidget* fieldControl(int output, const RowField<TimeRow>& field, QWidget* parent);
    // Passes what is typed and ticked in the row's controls into the time switch.
    void passOn(int output, const RowControls& row);
    template <class Value> void setField(int output, Value TimeRow::*member, const Value& value);
    // Shows the time switch's row in the controls.
    void showRow(int output);
    void showNextMoments();

    // Fits the edits, the day buttons and the next moments' labels to the clock's regional
    // settings, and the panels and the window to them.
    void followLocale();
    // All start panels as wide and high as the widest and highest needs, and all end panels.
    void fitPanels();

    // The user may have edited the memo since it was last shown: its text is taken over
    // before a command uses the memo.
    void takeMemoEdits();
    void showMemo();

    Services& m_services;
    TimeSwitch& m_timeSwitch;
    Schedule& m_schedule;
    std::array<RowControls, outputCount> m_rows{};
    // Each row's next start and end, below its end moment.
    std::array<ElidingLabel*, outputCount> m_nextMoments{};
    // The regional settings the window was last fitted to.
    std::optional<QLocale> m_fittedTo;
    QString m_memoShown;
};
