#pragma once

#include "cue_effect.h"

#include <QSoundEffect>

// A cue played by QSoundEffect on the given output.
class QtCueEffect : public CueEffect {
public:
    QtCueEffect(const QAudioDevice& device, const QString& file);

    void play() override { m_effect.play(); }
    void stop() override { m_effect.stop(); }

private:
    QSoundEffect m_effect;
};
