#pragma once

#include "sound_output.h"

#include <QSoundEffect>
#include <QStringList>
#include <memory>

// Plays cues with QSoundEffect. A cue's stored name ("Sounds\A1Start.wav") is looked up
// relative to the current directory first, then in the folders of the installed program.
// Without a sound device nothing is heard; a cue whose file is missing gives the short
// default beep instead.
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
    std::unique_ptr<QSoundEffect> m_effect;
    QStringList m_folders;
};
