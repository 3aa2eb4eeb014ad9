#pragma once

#include "controller.h"
#include "form.h"
#include "remembers_settings.h"

#include <functional>
#include <optional>

class PasswordPrompt;
class Prompts;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
struct Services;

// The window "Fernsteuerung": the remote-control settings. O.K. checks them and hands them to
// applySettings, through which the program applies and remembers them; a problem ends the
// click in the error box, and the window stays open. A broker address pasted into the broker
// field (mqtt://HOST:PORT, mqtts://…) is taken as that address: host, port, TLS and user go to
// their fields. "Anlegen…" writes a password file readable by
// its owner only, so that the password is never typed into a settings field. The status line shows
// what remote control reports; the window knows no other window.
//
// What it remembers is what O.K. last confirmed (or what was remembered at start), not what the
// controls show: text typed and left without O.K., and settings the command line gives for one
// run, are not in force and so are not remembered either. The password file is remembered by
// its name; the password never leaves that file.
class TFernsteuerung : public Form, public RemembersSettings {
    Q_OBJECT
public:
    using SettingsSetter = std::function<void(const RemoteSettings&)>;

    TFernsteuerung(Services& services, PasswordPrompt& passwordPrompt,
                   SettingsSetter applySettings);

    // Fills the controls, e.g. with the settings in force at start-up.
    void setSettings(const RemoteSettings& settings);
    // What the controls say; the port as typed must be a number (or empty for the standard
    // one), else nothing.
    std::optional<RemoteSettings> enteredSettings() const;
    // The status line.
    void showStatus(const QString& text);

    // The settings O.K. confirmed last, or those restored at start.
    const RemoteSettings& rememberedSettings() const { return m_remembered; }
    // Restores the controls from what is remembered; a control without a usable value keeps
    // what it shows (the defaults the program filled in).
    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;

    QCheckBox* CheckBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QCheckBox* CheckBox2;
    QLabel* Label3;
    QLineEdit* Edit3;
    QLabel* Label4;
    QLineEdit* Edit4;
    QPushButton* Button4;
    QPushButton* Button2;
    QLabel* Label5;
    QLineEdit* Edit5;
    QPushButton* Button3;
    QLabel* Label6;
    QLineEdit* Edit6;
    QCheckBox* CheckBox3;
    QLabel* Label7;
    QLabel* Label8;
    QPushButton* Button1;
    QStatusBar* StatusBar1;

    // O.K.
    void Button1Click();
    // "Anlegen…": asks for a file name if none is set, then for the password, and writes the
    // file with mode 0600.
    void Button2Click();
    // "Wählen…": the CA file.
    void Button3Click();
    // "Wählen…": an existing password file.
    void Button4Click();

private:
    void showStandardPort();
    // Puts host, port, TLS and user of the address in the broker field into their fields, or
    // throws why it is no address.
    void takeBrokerUrl();
    void chooseFile(QLineEdit& edit);

    Prompts& m_prompts;
    PasswordPrompt& m_passwordPrompt;
    SettingsSetter m_applySettings;
    RemoteSettings m_remembered;
};
