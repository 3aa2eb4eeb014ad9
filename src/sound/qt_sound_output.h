#pragma once

#include "sound_output.h"

#include <QAudioDevice>
#include <QStringList>
#include <map>
#include <memory>

class QSoundEffect;

// Plays cues with QSoundEffect. A cue's stored name ("Sounds\A1Start.wav") is looked up
// relative to the current directory first, then in the folders of the installed program.
// Each file gets one effect that stays loaded for the run, so a cue heard before starts
// without loading again. Without a sound device nothing is heard; a cue whose file is
// missing gives the short default beep instead.
class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    void play(const QString& cue) override;

    // Where a cue's file is, or an empty text when it is nowhere to be found.
    static QString resolve(const QString& cue, const QStringList& searchFolders);
    // The folders searched after the current directory.
    static QStringList installedFolders();

private:
    QSoundEffect& effectFor(const QString& file);

    QStringList m_folders;
    // The output the effects were made for; they are made anew when the default changes.
    QAudioDevice m_device;
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
    QSoundEffect* m_playing = nullptr;
};
