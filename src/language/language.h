#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <optional>

// The languages Velumat's texts come in, and choosing one for a run. German is the program's
// own language: its texts are written in German and need no translation; English comes from
// the translation built into the program.
namespace Language {

// The language codes Velumat has texts for, German first.
QStringList available();

// The first of UI_LANGUAGES (as QLocale::uiLanguages() gives them: "en-GB", "fr", "C") whose
// language Velumat has; German when there is none, so the C locale stays German.
QString chosen(const QStringList& uiLanguages);

// The value of "--language X" or "--language=X" among ARGUMENTS (the program's name first),
// when Velumat has that language; nothing otherwise: a wrong or missing value is the command
// line's usage error, told in the language the system asks for.
std::optional<QString> requested(const QStringList& arguments);

// The language of this run: the one the command line asks for, or the system's.
QString forRun(const QStringList& arguments, const QStringList& uiLanguages);

// Where the spoken cues of LANGUAGE lie, relative to the German ones ("Sounds\A1Start.wav"
// in English is "Sounds\en\A1Start.wav"); empty for German.
QString cueFolder(const QString& language);

} // namespace Language

// Velumat's texts and Qt's own (the buttons and texts of its dialogs and command-line
// messages) in one language. Installed into one application object after the other: the
// command line is read with a core application before the windows' application exists.
class Translations {
public:
    // Qt's own texts (its dialogs' buttons, the headings of --help, the command-line parser's
    // complaints) come from a file of Qt's; a tool that shows them only now and then can leave
    // them out and load them with a second object where it shows them.
    enum class QtTexts { With, Without };

    explicit Translations(QString language, QtTexts qtTexts = QtTexts::With);
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    const QString& language() const { return m_language; }

    // Installs both into the application object that exists now. Each object keeps its own
    // list: a later object needs this again.
    void install();

    // CONTEXT's SOURCE text in this language, also while no application object can take a
    // translator (while Qt makes one and stops on the way, with no display).
    QString text(const char* context, const char* source) const;

private:
    QString m_language;
    QTranslator m_velumat;
    QTranslator m_qt;
    bool m_velumatLoaded = false;
    bool m_qtLoaded = false;
};
