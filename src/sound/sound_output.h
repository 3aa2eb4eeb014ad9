#pragma once

#include <QString>

// Plays a sound cue asynchronously: returns at once, the newest cue cuts off the one still
// playing, and nothing is ever reported back. The name is the cue's stored relative name,
// e.g. "Sounds\A1Start.wav".
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void play(const QString& cue) = 0;
};
