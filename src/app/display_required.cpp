#include "display_required.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's handler takes a plain function: the one it had before is kept here for the messages
// that are not fatal, for as long as a DisplayRequired lives.
QtMessageHandler previousHandler = nullptr;

QString environment(const char* name)
{
    //: How the variable and its value are shown in the line without a display.
    return QCoreApplication::translate("DisplayRequired", "%1=„%2“")
        .arg(QLatin1String(name), qEnvironmentVariable(name));
}

void endWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    const QString line =
        QStringLiteral("velumat: ") +
        QCoreApplication::translate(
            "DisplayRequired",
            "Velumat braucht eine grafische Sitzung, aber es ist keine Anzeige erreichbar (%1, "
            "%2, %3). Velumat in der grafischen Sitzung starten; ohne Anzeige gehen nur --help, "
            "--version und --list-ports.")
            .arg(environment("DISPLAY"), environment("WAYLAND_DISPLAY"),
                 environment("QT_QPA_PLATFORM")) +
        u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // In the middle of making the application object: nothing may be destroyed now.
    std::_Exit(DisplayRequired::exitStatus);
}

} // namespace

DisplayRequired::DisplayRequired()
    : m_previous(qInstallMessageHandler(endWithoutDisplay))
{
    previousHandler = m_previous;
}

DisplayRequired::~DisplayRequired()
{
    qInstallMessageHandler(m_previous);
    previousHandler = nullptr;
}
