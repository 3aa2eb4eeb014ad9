#pragma once

// One cue's sound, loaded once and played as often as asked: QSoundEffect in the program, a
// recorder in tests.
class CueEffect {
public:
    virtual ~CueEffect() = default;
    // Starts from the beginning; an effect still loading starts as soon as its file is read.
    virtual void play() = 0;
    virtual void stop() = 0;
};
