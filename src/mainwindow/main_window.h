#pragma once

#include "image_list.h"
#include "output_address.h"
#include "output_states.h"
#include "outputs_and_clock.h"
#include "timer.h"

#include <QLocale>
#include <QMainWindow>
#include <array>
#include <optional>

class ElidingLabel;
class LedButton;
class MainWindowLinks;
class Port;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;
class QWidget;
struct Services;

// The main window: outputs, LED buttons, mode switches, clock, menu and the refresh cycle
// that writes the eight output states to the port.
//
// It owns the output states (OutputStates): every switch goes through an LED button's click
// or "Alle an"/"Alle aus" (and the exit clear), which change the states; the indicators follow
// the states' change signal, and the refresh cycle writes their byte.
//
// Other windows use only these operations of it, through OutputsAndClock: clickLedButton()
// (the code click of an LED button, which toggles that output) and the texts of the clock
// label Label3 and the date label Label4. When the refresh-interval dialog confirms a text,
// the program object has it applied through applyRefreshInterval(), as every refresh tick
// does. Everything the main window needs of later windows goes through MainWindowLinks.
class TForm1 : public QMainWindow, public OutputsAndClock {
    Q_OBJECT
public:
    // startAddress is the address that FormCreate sets and clears: the default, or the
    // address remembered from an earlier run or given on the command line.
    TForm1(Services& services, Port& port, MainWindowLinks& links,
           OutputAddress startAddress = OutputAddress::defaultAddress());
    ~TForm1() override;

    void clickLedButton(int output) override;
    // The eight output states: the indicators show them, the refresh cycle writes them.
    OutputStates& outputStates() { return m_states; }
    const OutputStates& outputStates() const { return m_states; }
    LedButton* ledButton(int output) const { return m_outputs.at(output - 1).led; }
    QCheckBox* indicator(int output) const { return m_outputs.at(output - 1).indicator; }
    QString clockLabelText() const override;
    QString dateLabelText() const override;

    // Converts the refresh-interval dialog's text and makes it Timer1's interval: after the
    // write of every refresh tick, and when the dialog's O.K. confirms a text, which restarts
    // a cycle that an interval of 0 has stopped.
    void applyRefreshInterval();
    // Ticks "Automatischesteuerung" and "Zeitsteuerung" as the user would, each if asked.
    void tickModeSwitches(bool automatic, bool time);
    // Shows the state of remote control on the right of the status bar, beside the credit
    // line, which keeps its place; an empty text hides it (remote control not in use).
    void showRemoteStatus(const QString& text);
    // Shows on the status bar how the relay board in use fares, as Port::BoardWatch tells it:
    // its fault while it lasts, then since when it is over; nothing while no board is in use.
    void showBoardState(const QString& board, const std::optional<QString>& fault);

    // Controls.
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox4;
    QGroupBox* GroupBox5;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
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
    QToolBar* ToolBar1;
    QWidget* ToolButton1;
    LedButton* ToolButton2;
    QWidget* ToolButton3;
    LedButton* ToolButton4;
    QWidget* ToolButton5;
    LedButton* ToolButton6;
    QWidget* ToolButton7;
    LedButton* ToolButton8;
    QWidget* ToolButton9;
    LedButton* ToolButton10;
    QWidget* ToolButton11;
    LedButton* ToolButton12;
    QWidget* ToolButton13;
    LedButton* ToolButton14;
    QWidget* ToolButton15;
    LedButton* ToolButton16;
    QWidget* ToolButton17;
    QPushButton* Button1;
    QPushButton* Button2;
    QStatusBar* StatusBar1;
    // In the status bar: the state of remote control, while it is in use.
    ElidingLabel* Label5;
    // In the status bar: the fault of the relay board in use, or that it is over. An error box
    // may stay open after the board is back; this says how it is now.
    ElidingLabel* Label6;

    // Menu items.
    QAction* Allean1;
    QAction* Alleaus1;
    QAction* Automatisierung1;
    QAction* Zeitschalter1;
    QAction* Sensorsteuerung1;
    QAction* Aktualisierungsintervall1;
    QAction* PortEinstellungen1;
    QAction* Sprachausgabe1;
    QAction* Fernsteuerung1;
    QAction* Anschlsselschen1;
    QAction* Anschlssebeibehalten1;
    QAction* Info1;

    Timer Timer1;
    Timer Time;

    // Handlers.
    void FormCreate();
    void Timer1Timer();
    void TimeTimer();
    void ToolButton2Click();
    void ToolButton4Click();
    void ToolButton6Click();
    void ToolButton8Click();
    void ToolButton10Click();
    void ToolButton12Click();
    void ToolButton14Click();
    void ToolButton16Click();
    void Button1Click();
    void Button2Click();
    void CheckBox9Click();
    void CheckBox10Click();
    void Allean1Click();
    void Alleaus1Click();
    void Automatisierung1Click();
    void Zeitschalter1Click();
    void Aktualisierungsintervall1Click();
    void PortEinstellungen1Click();
    void Sprachausgabe1Click();
    void Fernsteuerung1Click();
    void Anschlsselschen1Click();
    void Anschlssebeibehalten1Click();
    void Info1Click();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One output: its indicator (showing the output state), its LED button and its two cues.
    struct OutputRow {
        QCheckBox* indicator;
        LedButton* led;
        QString startCue;
        QString endCue;
    };

    void buildControls();
    QGroupBox* buildOutputs(QWidget* parent);
    QGroupBox* buildClock(QWidget* parent);
    QGroupBox* buildSwitching(QWidget* parent);
    QToolBar* buildLedBar(QWidget* parent);
    QGroupBox* buildModes(QWidget* parent);
    void buildMenu();
    void fitClockLabels(const QLocale& locale);
    void toggle(int output);
    void setAllOutputs(bool on);
    bool confirmExit();

    Services& m_services;
    Port& m_port;
    MainWindowLinks& m_links;
    OutputAddress m_startAddress;
    ImageList ImageList1;
    OutputStates m_states;
    std::array<OutputRow, 8> m_outputs{};
    // The regional settings the clock and date labels are sized for, once they are.
    std::optional<QLocale> m_clockLabelsLocale;
    bool m_shown = false;
    bool m_closed = false;
};
