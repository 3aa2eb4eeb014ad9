#pragma once

#include "form.h"
#include "remembers_settings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
struct Services;

// The refresh-interval dialog. Its edit is the only store of the refresh interval: the
// refresh cycle reads Edit1 on every tick, typed or not confirmed. O.K. checks that the text
// converts and announces it with intervalConfirmed(), on which the main window applies it as
// its tick does; the dialog knows no other window.
class TAktualisierung : public Form, public RemembersSettings {
    Q_OBJECT
public:
    explicit TAktualisierung(Services& services);

    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QPushButton* Button1;
    QStatusBar* StatusBar1;

    void Button1Click();

    // The refresh interval as it stands in the edit, confirmed or not.
    QString intervalText() const;

    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;

signals:
    // O.K. was pressed with a text that converts: the refresh cycle takes it at once, which
    // also restarts a cycle that an interval of 0 has stopped.
    void intervalConfirmed();
};
