#pragma once

#include "image_list.h"
#include "output_count.h"

#include <QLocale>
#include <QMainWindow>
#include <array>
#include <optional>

class Controller;
class ElidingLabel;
class Engine;
class LedButton;
class MainWindowLinks;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;
class QWidget;
struct Services;

// The main window: a view of the engine. It shows the outputs (indicators and LED buttons),
// the two modes, the clock face and the state of remote control, and passes the user's clicks
// into the engine's switchboard; the engine's change signals update it, whatever made the
// change (a click, a cycle, the time switch, a remote command). Everything it needs of the
// other windows goes through MainWindowLinks.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate brings the controller's start address into use and clears it.
    TForm1(Services& services, Controller& controller, MainWindowLinks& links);
    ~TForm1() override;

    LedButton* ledButton(int output) const { return m_outputs.at(output - 1).led; }
    QCheckBox* indicator(int output) const { return m_outputs.at(output - 1).indicator; }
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

    // Handlers.
    void FormCreate();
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
    // One output: its indicator and its LED button, both showing the output's state.
    struct OutputRow {
        QCheckBox* indicator;
        LedButton* led;
    };

    // The controls, the menu and the size as designed (main_window_build.cpp).
    void build();
    void buildControls();
    QGroupBox* buildOutputs(QWidget* parent);
    QGroupBox* buildClock(QWidget* parent);
    QGroupBox* buildSwitching(QWidget* parent);
    QToolBar* buildLedBar(QWidget* parent);
    QGroupBox* buildModes(QWidget* parent);
    void buildMenu();
    void followEngine();
    void fitClockLabels(const QLocale& locale);
    void showOutput(int output, bool on);
    void showAllLeds(bool on);

    Services& m_services;
    Engine& m_engine;
    MainWindowLinks& m_links;
    Controller& m_controller;
    ImageList ImageList1;
    std::array<OutputRow, outputCount> m_outputs{};
    // The regional settings the clock and date labels are sized for, once they are.
    std::optional<QLocale> m_clockLabelsLocale;
    bool m_shown = false;
};
