#pragma once

#include <QList>
#include <QString>

// What velumatctl is asked to do, as its command line says it.
struct CtlRequest {
    enum class Action { Status, On, Off, Toggle, All, TimeControl, AutoControl, Watch };

    Action action = Action::Status;
    // On, Off, Toggle: the outputs, 1 to 8, in the order given.
    QList<int> outputs;
    // All, TimeControl, AutoControl: on or off.
    bool on = false;
    // Status: as JSON for scripts.
    bool json = false;
    // --language: "de" or "en"; empty when not given.
    QString language;
};
