#pragma once

#include "sound_output.h"

// Plays nothing: the cues of the measured program cost no audio work.
class SilentSound : public SoundOutput {
public:
    void play(const QString&) override {}
};
