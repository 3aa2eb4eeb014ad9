#pragma once

#include <QObject>
#include <QString>

// The sound cues the engine asks for, by their stored relative names ("Sounds\A1Start.wav"):
// the window program plays them when its sound switch is on, a program without windows plays
// none. The engine never waits for a cue and never learns whether it played.
class CueRequests : public QObject {
    Q_OBJECT
public:
    void request(const QString& cue) { emit requested(cue); }

signals:
    void requested(const QString& cue);
};
