#include "application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installGermanQtTexts(QTranslator& qtTranslator)
{
    if (qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
}

void setUpApplication(QTranslator& qtTranslator)
{
    QApplication::setApplicationName(QStringLiteral("Velumat"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velumat-32.png")));
    installGermanQtTexts(qtTranslator);
}
