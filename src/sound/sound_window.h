#pragma once

#include "form.h"
#include "remembers_settings.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class SoundOutput;
struct Services;

// The window "Sprachausgabe" with the sound switch, and PlayCue, which every cue of the
// program goes through.
class TSound : public Form, public RemembersSettings {
    Q_OBJECT
public:
    explicit TSound(Services& services);

    // Plays the cue if the sound switch is checked at this moment; never waits, never fails.
    void PlayCue(const QString& cue);

    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QPushButton* Button1;

    void Button1Click();

    void restoreSettings(const Settings& remembered) override;
    void saveSettings(Settings& settings) const override;

private:
    SoundOutput& m_sound;
};
