#pragma once

#include "event_log.h"
#include "sound_output.h"

// Records each cue played: "cue Sounds\A1Start.wav".
class RecordingSound : public SoundOutput {
public:
    explicit RecordingSound(EventLog& log)
        : m_log(log)
    {
    }
    void play(const QString& cue) override { m_log.add(QStringLiteral("cue ") + cue); }

private:
    EventLog& m_log;
};
