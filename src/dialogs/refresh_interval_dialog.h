#pragma once

#include "form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class Timer;
struct Services;

// The refresh-interval dialog. Its edit is the only store of the refresh interval: the
// refresh cycle reads Edit1 on every tick, typed or not confirmed. O.K. sets the main
// window's refresh timer, the one operation of another window it uses.
class TAktualisierung : public Form {
    Q_OBJECT
public:
    TAktualisierung(Services& services, Timer& refreshTimer);

    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QPushButton* Button1;
    QStatusBar* StatusBar1;

    void Button1Click();

private:
    Timer& m_refreshTimer;
};
