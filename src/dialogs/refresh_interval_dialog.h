#pragma once

#include "form.h"

#include <QtGlobal>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
struct Services;

// The refresh-interval dialog. Its edit is the only store of the refresh interval: the
// refresh cycle reads Edit1 on every tick, typed or not confirmed. O.K. hands the converted
// interval to setRefreshInterval, through which the program sets the main window's refresh
// timer; the dialog knows no other window.
class TAktualisierung : public Form {
    Q_OBJECT
public:
    using IntervalSetter = std::function<void(quint32 intervalMs)>;

    TAktualisierung(Services& services, IntervalSetter setRefreshInterval);

    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QPushButton* Button1;
    QStatusBar* StatusBar1;

    void Button1Click();

private:
    IntervalSetter m_setRefreshInterval;
};
