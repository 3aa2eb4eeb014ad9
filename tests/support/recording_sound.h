#pragma once

#include "event_log.h"
#include "sound_output.h"

#include <functional>

// Records each cue played: "cue Sounds\A1Start.wav". onPlay runs after the cue is logged,
// e.g. to look at the windows at the moment the cue starts.
class RecordingSound : public SoundOutput {
public:
    explicit RecordingSound(EventLog& log)
        : m_log(log)
    {
    }
    void play(const QString& cue) override
    {
        m_log.add(QStringLiteral("cue ") + cue);
        if (onPlay)
            onPlay(cue);
    }

    std::function<void(const QString&)> onPlay;

private:
    EventLog& m_log;
};
