/*
 * Binds one QSoundEffect to an output device and a local file.
 */
#include "qt_cue_effect.h"

#include <QUrl>

QtCueEffect::QtCueEffect(const QAudioDevice& device, const QString& file)
    : m_effect(device)
{
    m_effect.setSource(QUrl::fromLocalFile(file));
}
