/*
 * Asks for the broker password in a modal input dialog that masks the typed characters.
 */
#include "qt_password_prompt.h"

#include <QInputDialog>
#include <QLineEdit>

std::optional<QString> QtPasswordPrompt::askPassword()
{
    bool ok = false;
    const QString password =
        QInputDialog::getText(nullptr, tr("Fernsteuerung"),
                              tr("Passwort für den MQTT-Broker (es wird nur in der Passwortdatei "
                                 "gespeichert):"),
                              QLineEdit::Password, QString(), &ok);
    // Only ok tells a cancel from an empty password that was confirmed; both give an empty string.
    if (!ok)
        return std::nullopt;
    return password;
}
