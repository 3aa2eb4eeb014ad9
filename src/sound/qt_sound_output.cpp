#include "qt_sound_output.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QtSoundOutput::QtSoundOutput()
    : m_folders(installedFolders())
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
    if (QFileInfo(relative).isFile())
        return QFileInfo(relative).absoluteFilePath();
    for (const QString& folder : searchFolders) {
        const QFileInfo candidate(QDir(folder).filePath(relative));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

void QtSoundOutput::play(const QString& cue)
{
    const QString file = resolve(cue, m_folders);
    if (file.isEmpty()) {
        QApplication::beep();
        return;
    }
    // A fresh effect per cue: dropping the old one stops it, so the newest cue cuts off the
    // one still playing.
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(file));
    m_effect->play();
}
