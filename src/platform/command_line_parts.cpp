#include "command_line_parts.h"

QString usageText(const QString& program, const QString& message)
{
    return QStringLiteral("%1: %2\n»%1 --help« zeigt alle Optionen.\n").arg(program, message);
}

CommonOptions::CommonOptions()
    : help({QStringLiteral("h"), QStringLiteral("help")},
           QStringLiteral("Zeigt diese Hilfe an und beendet sich."))
    , version({QStringLiteral("v"), QStringLiteral("version")},
              QStringLiteral("Zeigt die Version an und beendet sich."))
    , timeControl(QStringLiteral("time-control"),
                  QStringLiteral("Schaltet nach dem Start die »Zeitsteuerung« ein."))
    , autoControl(QStringLiteral("auto-control"),
                  QStringLiteral("Schaltet nach dem Start die »Automatischesteuerung« ein."))
{
}
