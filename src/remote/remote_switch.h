#pragma once

#include <QString>

// One of the switches a node offers: an output or one of the two mode switches.
struct RemoteSwitch {
    enum class Kind { Output, Automatic, TimeControl };

    Kind kind;
    // 1 to 8 for an output, 0 for a mode switch.
    int output;
    // The last part of its object id: "output3", "automatic", "timecontrol".
    QString key;
    // What Home Assistant shows: the output's caption or the mode check box's.
    QString name;
    QString stateTopic;
    QString commandTopic;
};
