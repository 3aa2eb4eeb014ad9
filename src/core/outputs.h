#pragma once

#include "output_byte.h"
#include "output_count.h"

#include <QObject>
#include <QString>
#include <array>

class CueRequests;

// The eight output states, kept in this one place: output n (1 to outputCount) is bit n-1 of
// the output byte. Whatever shows or publishes the outputs follows changed(), whatever switched
// them.
class Outputs : public QObject {
    Q_OBJECT
public:
    explicit Outputs(CueRequests& cues);

    bool isOn(int output) const { return m_on.at(std::size_t(output - 1)); }
    // The output byte: bit n-1 is 1 exactly when output n is on.
    quint8 byte() const { return outputByte(m_on); }

    // The one operation that switches a single output, for a hand, a cycle, the time switch
    // and a remote command alike: asks for the output's start or end cue, then turns it to
    // the other state. Switching relative to the present state is what users know.
    void toggle(int output);
    // Sets one output without a cue; announces it only when it changes.
    void set(int output, bool on);
    // Sets every output, in the order of their numbers, then announces allSet().
    void setAll(bool on);
    // Whether setAll() is under way: its changes come one by one, and allSet() ends them.
    bool isSettingAll() const { return m_settingAll; }

    // The name the user gave output n ("Garten"), empty when none.
    QString name(int output) const { return m_names.at(std::size_t(output - 1)); }
    void setName(int output, const QString& name);

    // The cues of output n, as the stored names users know (backslashes included).
    static QString startCue(int output);
    static QString endCue(int output);

signals:
    void changed(int output, bool on);
    // Every output has just been set to on by setAll(), whether it changed or not.
    void allSet(bool on);
    void nameChanged(int output);

private:
    CueRequests& m_cues;
    std::array<bool, outputCount> m_on{};
    std::array<QString, outputCount> m_names;
    bool m_settingAll = false;
};
