#pragma once

#include "cue_effect.h"
#include "sound_output.h"

#include <QByteArray>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

// Plays cues with QSoundEffect. A cue's stored name ("Sounds\A1Start.wav") is looked up
// relative to the current directory first, then in the folders of the installed program. In a
// language other than German, the cue spoken in that language is looked for first, in a folder
// of the language's name beside the German cues ("Sounds\en\A1Start.wav").
// Each file gets one effect that stays loaded for the run, so a cue heard before starts
// without loading again. Without a sound device nothing is heard; a cue whose file is
// missing gives the short default beep instead.
class QtSoundOutput : public SoundOutput {
public:
    // What the output needs of the audio system; the program uses qtBackend(), tests record.
    struct Backend {
        // The identity of the default output device; empty when there is none.
        std::function<QByteArray()> defaultDevice;
        // A new effect playing file on the default output device.
        std::function<std::unique_ptr<CueEffect>(const QString& file)> makeEffect;
        std::function<void()> beep;
    };
    static Backend qtBackend();

    explicit QtSoundOutput(QStringList folders = installedFolders(), Backend backend = qtBackend(),
                           QString languageFolder = {});
    ~QtSoundOutput() override;

    void play(const QString& cue) override;

    // Where a cue's file is, in LANGUAGE_FOLDER when it is there, or an empty text when it is
    // nowhere to be found.
    static QString resolve(const QString& cue, const QStringList& searchFolders,
                           const QString& languageFolder = {});
    // The folders searched after the current directory.
    static QStringList installedFolders();

private:
    CueEffect& effectFor(const QString& file);

    QStringList m_folders;
    QString m_languageFolder;
    Backend m_backend;
    // The output the effects were made for; they are made anew when the default changes.
    QByteArray m_device;
    std::map<QString, std::unique_ptr<CueEffect>> m_effects;
    CueEffect* m_playing = nullptr;
};
