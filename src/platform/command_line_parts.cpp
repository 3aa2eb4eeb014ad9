/*
 * Builds the texts and options that several command lines share, passing the wording through
 * translate(). Nothing here prints or exits: results go back to the caller as strings. A parser
 * must know the options of CommonOptions and have parsed the arguments before takeLanguage() reads
 * from it.
 */
#include "command_line_parts.h"

#include "language.h"
#include "shown_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>

QString usageText(const QString& program, const QString& message)
{
    // One arg() call fills in both texts, so a "%1" inside the message stays as it is.
    return QCoreApplication::translate("CommandLineParts",
                                       "%1: %2\n»%1 --help« zeigt alle Optionen.\n")
        .arg(program, message);
}

QString versionText(const QString& program, const QString& version)
{
    return QCoreApplication::translate("CommandLineParts", "%1 %2\nLizenz: GPL-3.0-or-later\n")
        .arg(program, version);
}

// The descriptions are translated during construction, so a translator must be installed before.
// Only language has a value name, which makes it take a value; the others are flags.
CommonOptions::CommonOptions()
    : help(
          {QStringLiteral("h"), QStringLiteral("help")},
          QCoreApplication::translate("CommandLineParts", "Zeigt diese Hilfe an und beendet sich."))
    , version(
          {QStringLiteral("v"), QStringLiteral("version")},
          QCoreApplication::translate("CommandLineParts", "Zeigt die Version an und beendet sich."))
    , timeControl(QStringLiteral("time-control"),
                  QCoreApplication::translate("CommandLineParts",
                                              "Schaltet nach dem Start die »Zeitsteuerung« ein."))
    , autoControl(
          QStringLiteral("auto-control"),
          QCoreApplication::translate("CommandLineParts",
                                      "Schaltet nach dem Start die »Automatischesteuerung« ein."))
    , language(QStringLiteral("language"),
               QCoreApplication::translate("CommandLineParts",
                                           "Sprache der Texte für diesen Lauf: de (Deutsch) "
                                           "oder en (Englisch); wird nicht gemerkt."),
               //: The value name of --language in the option list.
               QCoreApplication::translate("CommandLineParts", "SPRACHE"))
{
}

QString CommonOptions::takeLanguage(const QCommandLineParser& parser, QString& language) const
{
    // The parameter hides the option of the same name, hence this->.
    const QStringList given = parser.values(this->language);
    if (given.isEmpty())
        return {};
    // Repeating the same value, as in "--language de --language de", is refused too.
    if (given.size() > 1)
        return QCoreApplication::translate("CommandLineParts",
                                           "--language kann nur einmal angegeben werden.");
    const QString& value = given.constFirst();
    if (!Language::available().contains(value))
        return QCoreApplication::translate("CommandLineParts",
                                           "»%1« ist keine Sprache von Velumat: --language "
                                           "nimmt de (Deutsch) oder en (Englisch).")
            .arg(shownText(value));
    // Reached only with one accepted value; an absent option or an error leaves the caller's
    // string unchanged.
    language = value;
    return {};
}
