#include "display_required.h"

#include "language.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's handler takes a plain function: the one it had before is kept here for the messages
// that are not fatal, for as long as a DisplayRequired lives.
QtMessageHandler previousHandler = nullptr;
const Translations* lineTranslations = nullptr;

const char* const noDisplayLine = QT_TRANSLATE_NOOP(
    "DisplayRequired",
    "velumat: Velumat braucht eine grafische Sitzung, aber es ist keine Anzeige erreichbar (%1, "
    "%2, %3). Velumat in der grafischen Sitzung starten; ohne Anzeige gehen nur --help, "
    "--version und --list-ports.\n");

QString environment(const char* name)
{
    //: A variable of the environment and its value, quoted: DISPLAY=„:0“.
    const char* const setting = QT_TRANSLATE_NOOP("DisplayRequired", "%1=„%2“");
    return lineTranslations->text("DisplayRequired", setting)
        .arg(QLatin1String(name), qEnvironmentVariable(name));
}

void endWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    const QString line = lineTranslations->text("DisplayRequired", noDisplayLine)
                             .arg(environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
                                  environment("QT_QPA_PLATFORM"));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // In the middle of making the application object: nothing may be destroyed now.
    std::_Exit(DisplayRequired::exitStatus);
}

} // namespace

DisplayRequired::DisplayRequired(const Translations& translations)
    : m_previous(qInstallMessageHandler(endWithoutDisplay))
{
    previousHandler = m_previous;
    lineTranslations = &translations;
}

DisplayRequired::~DisplayRequired()
{
    qInstallMessageHandler(m_previous);
    previousHandler = nullptr;
    lineTranslations = nullptr;
}
