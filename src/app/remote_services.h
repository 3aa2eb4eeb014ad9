#pragma once

#include "remote_control.h"

#include <QString>

class MqttLink;
class PasswordPrompt;

// What the program needs from outside for remote control: the link to the broker, the question
// for a new password file's password, the machine's host name (from which the node is named by
// default) and where remote control's lines for standard error go. The program's entry point
// gives the real ones; tests give a fake link, scripted answers and a log. The link and the
// prompt must outlive the program.
struct RemoteServices {
    MqttLink& link;
    PasswordPrompt& passwordPrompt;
    QString hostName;
    RemoteControl::Reporter report;
};
