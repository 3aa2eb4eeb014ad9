#pragma once

#include "form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class Switchboard;
struct Services;

// The refresh-interval dialog: a view of the switchboard's refresh interval text. What is
// typed in Edit1 is the interval text at once, confirmed or not, and the refresh cycle takes
// it at its next tick. O.K. has the switchboard confirm it: a text that is no number fails and
// the dialog stays open; otherwise the refresh cycle takes it at once and the dialog closes.
class TAktualisierung : public Form {
    Q_OBJECT
public:
    TAktualisierung(Services& services, Switchboard& switchboard);

    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QPushButton* Button1;
    QStatusBar* StatusBar1;

    void Button1Click();

private:
    void showText(const QString& text);

    Switchboard& m_switchboard;
};
