/*
 * Sets QApplication's static name and window icon, then has the given translations install
 * themselves.
 */
#include "application_setup.h"

#include "language.h"

#include <QApplication>
#include <QIcon>

void setUpApplication(Translations& translations)
{
    QApplication::setApplicationName(QStringLiteral("Velumat"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velumat-32.png")));
    translations.install();
}
