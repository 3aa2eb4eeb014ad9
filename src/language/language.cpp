/*
 * Picks the language of a run and loads its translations. forRun prefers a valid command-line
 * choice and otherwise takes the first system language that available() lists, with German as the
 * fallback. Translations loads its files on construction, but Qt uses them only after install();
 * text() works without it.
 */
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

const QString german = QStringLiteral("de");
const QString english = QStringLiteral("en");
const QString option = QStringLiteral("--language");

// "en-GB" → "en", "de_AT" → "de", "C" → "c".
QString languagePart(const QString& uiLanguage)
{
    // Without a separator indexOf gives -1, and left(-1) returns the whole string.
    const qsizetype end = uiLanguage.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
    return uiLanguage.left(end).toLower();
}

} // namespace

namespace Language {

QStringList available()
{
    return {german, english};
}

QString chosen(const QStringList& uiLanguages)
{
    for (const QString& uiLanguage : uiLanguages)
        if (const QString language = languagePart(uiLanguage); available().contains(language))
            return language;
    return german;
}

std::optional<QString> requested(const QStringList& arguments)
{
    // The last option wins: "--language en --language=de" gives "de". A last value that is not
    // available gives nothing, even after a valid one.
    std::optional<QString> value;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Everything after "--" is a file name, not an option.
        if (argument == QStringLiteral("--"))
            break;
        if (argument == option && i + 1 < arguments.size())
            value = arguments.at(++i);
        else if (argument.startsWith(option + u'='))
            value = argument.mid(option.size() + 1);
    }
    if (value && available().contains(*value))
        return value;
    return std::nullopt;
}

QString forRun(const QStringList& arguments, const QStringList& uiLanguages)
{
    return requested(arguments).value_or(chosen(uiLanguages));
}

QString cueFolder(const QString& language)
{
    return language == german ? QString() : language;
}

} // namespace Language

Translations::Translations(QString language, QtTexts qtTexts)
    : m_language(std::move(language))
{
    // German texts are the source texts, so no file is loaded and text() returns the source.
    if (m_language != german)
        m_velumatLoaded = m_velumat.load(QStringLiteral(":/i18n/velumat_%1.qm").arg(m_language));
    if (qtTexts == QtTexts::With)
        m_qtLoaded = m_qt.load(QStringLiteral("qtbase_%1").arg(m_language),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void Translations::install()
{
    // Qt searches the translator installed last first, so the program's own texts take precedence
    // over Qt's.
    if (m_qtLoaded)
        QCoreApplication::installTranslator(&m_qt);
    if (m_velumatLoaded)
        QCoreApplication::installTranslator(&m_velumat);
}

QString Translations::text(const char* context, const char* source) const
{
    // A null result means the file has no such entry; the German source then stands in.
    if (m_velumatLoaded)
        if (QString translated = m_velumat.translate(context, source); !translated.isNull())
            return translated;
    return QString::fromUtf8(source);
}
