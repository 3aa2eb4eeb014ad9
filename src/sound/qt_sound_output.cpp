#include "qt_sound_output.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

QtSoundOutput::QtSoundOutput()
    : m_folders(installedFolders())
    // Asking for the device now sets the audio system up at start-up, not at the first cue.
    , m_device(QMediaDevices::defaultAudioOutput())
{
}

QtSoundOutput::~QtSoundOutput() = default;

QStringList QtSoundOutput::installedFolders()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir, QDir(programDir).filePath(QStringLiteral("../share/velumat"))};
}

QString QtSoundOutput::resolve(const QString& cue, const QStringList& searchFolders)
{
    QString relative = cue;
    relative.replace(u'\\', u'/');
    const auto playable = [](const QFileInfo& file) { return file.isFile() && file.isReadable(); };
    if (const QFileInfo here(relative); playable(here))
        return here.absoluteFilePath();
    for (const QString& folder : searchFolders) {
        const QFileInfo candidate(QDir(folder).filePath(relative));
        if (playable(candidate))
            return candidate.absoluteFilePath();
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
    const QString file = resolve(cue, m_folders);
    if (file.isEmpty()) {
        QApplication::beep();
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    if (device != m_device) {
        m_effects.clear();
        m_device = device;
    }
    QSoundEffect& effect = effectFor(file);
    // An effect still loading starts as soon as its file is read.
    effect.play();
    m_playing = &effect;
}

QSoundEffect& QtSoundOutput::effectFor(const QString& file)
{
    std::unique_ptr<QSoundEffect>& effect = m_effects[file];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>(m_device);
        effect->setSource(QUrl::fromLocalFile(file));
    }
    return *effect;
}
