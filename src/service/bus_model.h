#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// What velumatd's object on the system bus shows and switches: the running setup, seen through
// this interface only, so that the bus object neither knows how the setup is composed nor
// changes when it is. Outputs are numbered 1 to 8; the bus object refuses any other number
// before it asks.
class BusModel : public QObject {
    Q_OBJECT
public:
    // When an output of the time switch is next switched on and off; none where nothing is due.
    struct Next {
        int output;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
    };

    virtual bool isOutputOn(int output) const = 0;
    // The output's name; empty where it has none.
    virtual QString outputName(int output) const = 0;
    virtual bool timeControl() const = 0;
    virtual bool automaticControl() const = 0;
    // The address in use as the settings file writes it: "$378", "hid:ABCDE".
    virtual QString address() const = 0;
    // Remote control as one of the words of BusNames (off, connecting, connected, ...).
    virtual QString mqttState() const = 0;
    // The same as the status line says it to a person, in the service's language.
    virtual QString mqttStatus() const = 0;
    virtual QList<Next> nextMoments() const = 0;

    // Each goes the way a click in the window goes, cue request included, and has written the
    // outputs to the port when it returns; throws PlatformError where the click would fail
    // (a refused port write), having done what the click would have done up to that point.
    virtual void setOutput(int output, bool on) = 0;
    virtual void toggleOutput(int output) = 0;
    virtual void setAll(bool on) = 0;
    virtual void setTimeControl(bool on) = 0;
    virtual void setAutomaticControl(bool on) = 0;

signals:
    // An output switched, or the outputs' names changed.
    void outputsChanged();
    // Time control or automatic control.
    void modesChanged();
    void addressChanged();
    // The state or the status line of remote control.
    void mqttChanged();
    void nextMomentsChanged();
};
