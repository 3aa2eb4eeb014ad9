#pragma once

#include "form.h"

class Port;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
struct Services;

// The port dialog: O.K. sets PortAddress to "$" and the edit's text, unchecked; every user
// of the address converts it anew.
class TPort1 : public Form {
    Q_OBJECT
public:
    TPort1(Services& services, Port& port);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QStatusBar* StatusBar1;

    void Button1Click();

private:
    Port& m_port;
};
