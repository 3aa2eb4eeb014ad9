#pragma once

#include "controller.h"
#include "form.h"
#include "remembers_settings.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
struct Services;

// The port dialog: O.K. sets the address in use to "$" and the edit's text, unchecked; every
// write converts it anew. Below the edit it lists the machine's ports, looked for anew at
// each showing and by "Suchen"; choosing one puts its address into the edit, and a line says
// whether the address in the edit can be written now, and if not, why; when the last write
// to that address was refused or went another way, it names the cause and what helps. The
// line is made when the dialog shows, by "Suchen" and as the edit changes, never by a write.
//
// O.K. takes the lock of the new address first: an address another running Velumat drives is
// refused with an error box, and the address in use and its lock stay. Ports another Velumat
// holds are shown so in the list and the line.
class TPort1 : public Form, public RemembersSettings {
    Q_OBJECT
public:
    TPort1(Services& services, Controller& controller);

    QLabel* Label1;
    QLineEdit* Edit1;
    QListWidget* ListBox1;
    QLabel* Label2;
    QPushButton* Button2;
    QPushButton* Button1;
    QStatusBar* StatusBar1;

    void Button1Click();
    // "Suchen": reads the ports anew.
    void Button2Click();

    // The edit only: the address in force is the program's.
    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;
    // Puts an address given from outside (the command line) into the edit, as if typed.
    void showAddress(const OutputAddress& address);

protected:
    void FormActivate() override;

private:
    void ListBox1Click(int row);
    void showVerdict();

    Controller& m_controller;
    PortSurvey m_survey;
};
