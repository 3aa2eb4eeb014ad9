/*
 * Turns a cue name into a playing effect: play() stops the previous cue, resolves the file, checks
 * the default device, then starts a cached or new effect. The file is checked before the device,
 * so a missing file beeps even with no device. m_effects owns the effects and m_playing merely
 * points into it, so it must be null before the map is cleared.
 */
#include "qt_sound_output.h"

#include "qt_cue_effect.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>

QtSoundOutput::Backend QtSoundOutput::qtBackend()
{
    Backend backend;
    backend.defaultDevice = [] {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        return device.isNull() ? QByteArray() : device.id();
    };
    backend.makeEffect = [](const QString& file) -> std::unique_ptr<CueEffect> {
        return std::make_unique<QtCueEffect>(QMediaDevices::defaultAudioOutput(), file);
    };
    backend.beep = [] { QApplication::beep(); };
    return backend;
}

QtSoundOutput::QtSoundOutput(QStringList folders, Backend backend, QString languageFolder)
    : m_folders(std::move(folders))
    , m_languageFolder(std::move(languageFolder))
    , m_backend(std::move(backend))
    // Asking for the device now sets the audio system up at start-up, not at the first cue.
    , m_device(m_backend.defaultDevice())
{
}

QtSoundOutput::~QtSoundOutput() = default;

QStringList QtSoundOutput::installedFolders()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir, QDir(programDir).filePath(QStringLiteral("../share/velumat"))};
}

QString QtSoundOutput::resolve(const QString& cue, const QStringList& searchFolders,
                               const QString& languageFolder)
{
    QString relative = cue;
    relative.replace(u'\\', u'/');
    QStringList names{relative};
    if (!languageFolder.isEmpty()) {
        const QFileInfo german(relative);
        // For "en", "Sounds/A1Start.wav" puts "Sounds/en/A1Start.wav" in front; the loop below
        // then tries that name in every folder before the German one in any.
        names.prepend(QDir(german.path()).filePath(languageFolder + u'/' + german.fileName()));
    }
    // isFile() turns folders down, so an empty cue name resolves to nothing.
    const auto playable = [](const QFileInfo& file) { return file.isFile() && file.isReadable(); };
    for (const QString& name : names) {
        if (const QFileInfo here(name); playable(here))
            return here.absoluteFilePath();
        for (const QString& folder : searchFolders) {
            const QFileInfo candidate(QDir(folder).filePath(name));
            if (playable(candidate))
                return candidate.absoluteFilePath();
        }
    }
    return {};
}

void QtSoundOutput::play(const QString& cue)
{
    // Whatever becomes of the new cue, the one still playing stops: the newest cue wins.
    if (m_playing) {
        m_playing->stop();
        m_playing = nullptr;
    }
    const QString file = resolve(cue, m_folders, m_languageFolder);
    if (file.isEmpty()) {
        m_backend.beep();
        return;
    }
    const QByteArray device = m_backend.defaultDevice();
    // Effects and m_device stay untouched here, so the same device coming back finds its effects
    // still loaded.
    if (device.isEmpty())
        return;
    if (device != m_device) {
        // An effect is bound to the device it was made for, so none may outlive a change.
        m_effects.clear();
        m_device = device;
    }
    CueEffect& effect = effectFor(file);
    effect.play();
    m_playing = &effect;
}

CueEffect& QtSoundOutput::effectFor(const QString& file)
{
    // A new file gets a null entry first, filled below. Later insertions don't move the effects,
    // which keeps m_playing valid.
    std::unique_ptr<CueEffect>& effect = m_effects[file];
    if (!effect)
        effect = m_backend.makeEffect(file);
    return *effect;
}
