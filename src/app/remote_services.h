#pragma once

#include "remote_control.h"
#include "remote_instance.h"

class MqttLink;
class PasswordPrompt;

// What the program needs from outside for remote control: the link to the broker, the question
// for a new password file's password, this program as its claim on a node names it (the
// machine's host name, from which the node is named by default, the process and the token of
// this start) and where remote control's lines for standard error go. The program's entry
// point gives the real ones; tests give a fake link, scripted answers, a fixed token and a log.
// The link and the prompt must outlive the program.
struct RemoteServices {
    MqttLink& link;
    PasswordPrompt& passwordPrompt;
    RemoteInstance self;
    RemoteControl::Reporter report;
};
