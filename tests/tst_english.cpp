/*
 * Checks the German and English texts of the program from three sides: windows built in the test
 * process, built programs started as child processes, and a sweep over every text a window shows.
 * initTestCase reads the translation source once and turns it into the exact texts and patterns
 * that noGermanInEnglishWindows later searches for. The tests on locales and terminal messages are
 * table driven, and each row installs its own language or passes its own environment. Child
 * processes go through run, which collects exit state and output, while window texts go through
 * shownTexts. Both sides of a text comparison pass through withoutAccelerator where captions may
 * carry shortcut marks.
 */
#include "auto_window.h"
#include "fixture.h"
#include "info_window.h"
#include "language.h"
#include "main_window.h"
#include "port_dialog.h"
#include "refresh_interval_dialog.h"
#include "remote_dialog.h"
#include "sound_window.h"
#include "time_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QXmlStreamReader>
#include <functional>
#include <map>
#include <optional>

// The program in each language: which language a locale gets, and that English leaves no
// German behind in any window.
class TestEnglish : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase runs before the tests, and a slot ending in
    // _data fills the table for the slot of the same name without that ending. Renaming one of a
    // pair without the other cuts the test off from its rows.
    void initTestCase();
    void languageOfALocale_data();
    void languageOfALocale();
    void helpOfALocale_data();
    void helpOfALocale();
    void messagesOnTheTerminalInEnglish_data();
    void messagesOnTheTerminalInEnglish();
    void noGermanInEnglishWindows();

private:
    // German source texts whose English differs, without accelerator marks.
    QStringList m_germanTexts;
    // The same for the texts with placeholders, as patterns for a whole shown text.
    std::vector<QRegularExpression> m_germanPatterns;
};

namespace {

// Drops each ampersand that no other ampersand follows, so "&Port" becomes "Port" and the escaped
// "A && B" becomes "A & B", as the user sees it. Sources from the translation file and texts from
// widgets both take this route, otherwise they would not compare equal.
QString withoutAccelerator(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))).trimmed();
}

// Every text a user can see or a screen reader speaks on WIDGET and what it holds: titles,
// captions, menus, list entries, tool tips, accessible names and placeholders. What the
// user types (line edits' and memos' contents) is left out; the fixture types nothing.
QStringList shownTexts(const QWidget& widget)
{
    QStringList texts;
    // Blank texts are dropped here, so the size of the result counts texts with something to read.
    const auto add = [&texts](const QString& text) {
        if (!text.trimmed().isEmpty())
            texts << withoutAccelerator(text);
    };
    // A lambda cannot name itself, so it receives itself as self and can descend into submenus of
    // any depth.
    const auto addActions = [&add](const QList<QAction*>& actions, auto& self) -> void {
        for (const QAction* action : actions) {
            add(action->text());
            add(action->toolTip());
            if (action->menu()) {
                add(action->menu()->title());
                self(action->menu()->actions(), self);
            }
        }
    };
    // findChildren returns descendants at every depth but not the widget itself, which therefore
    // starts the list.
    QList<const QWidget*> widgets{&widget};
    for (const QWidget* child : widget.findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* each : widgets) {
        if (each->isWindow())
            add(each->windowTitle());
        add(each->toolTip());
        add(each->accessibleName());
        add(each->accessibleDescription());
        if (const auto* label = qobject_cast<const QLabel*>(each))
            add(label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(each))
            add(button->text());
        if (const auto* group = qobject_cast<const QGroupBox*>(each))
            add(group->title());
        if (const auto* edit = qobject_cast<const QLineEdit*>(each))
            add(edit->placeholderText());
        if (const auto* edit = qobject_cast<const QPlainTextEdit*>(each))
            add(edit->placeholderText());
        if (const auto* combo = qobject_cast<const QComboBox*>(each))
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        if (const auto* list = qobject_cast<const QListWidget*>(each))
            for (int i = 0; i < list->count(); ++i)
                add(list->item(i)->text());
        if (const auto* bar = qobject_cast<const QStatusBar*>(each))
            add(bar->currentMessage());
        if (const auto* menuBar = qobject_cast<const QMenuBar*>(each))
            addActions(menuBar->actions(), addActions);
        // Actions attached straight to a widget count too. A menu bar's actions are collected both
        // here and just above, and an action without its own tool tip returns one made from its
        // text, so the result may hold duplicates. Callers must not read its size as a number of
        // distinct texts.
        addActions(each->actions(), addActions);
    }
    return texts;
}

// What a program said and how it ended.
struct Said {
    bool ended = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs PROGRAM with ARGUMENTS in the system's environment as CHANGE changes it.
Said run(const QString& program, const QStringList& arguments,
         const std::function<void(QProcessEnvironment&)>& change)
{
    // The child starts from a copy of the test's own environment, so whatever CHANGE leaves alone
    // is inherited. A test that depends on a variable has to set or remove it explicitly.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    change(environment);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Said said;
    // Waits at most 30 seconds. The result is false for a program that could not start as well as
    // for one still running, and the exit code means something only when it is true.
    said.ended = process.waitForFinished(30000);
    said.exitCode = process.exitCode();
    said.out = QString::fromUtf8(process.readAllStandardOutput());
    said.err = QString::fromUtf8(process.readAllStandardError());
    return said;
}

// PROGRAM --help as a user with the locale LANG and no other language variable sees it.
QString helpUnder(const QString& program, const QString& lang)
{
    const Said said =
        run(program, {QStringLiteral("--help")}, [&lang](QProcessEnvironment& environment) {
            // These three outrank LANG when the language of messages is chosen. Left over from the
            // shell running the tests, any of them could decide the language in place of the row's
            // locale.
            for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
                environment.remove(QLatin1String(name));
            environment.insert(QStringLiteral("LANG"), lang);
        });
    // A failed run becomes a text with the error output in it, so the caller's check for the
    // expected help fails and prints the reason.
    if (!said.ended || said.exitCode != 0)
        return QStringLiteral("(failed: %1)").arg(said.err);
    return said.out;
}

} // namespace

// Streams through the file and carries source, translation and numerus from one token to the next,
// then files the message at its end tag. If a check fails here, Qt Test runs none of the test
// functions.
void TestEnglish::initTestCase()
{
    QFile file(QFINDTESTDATA("../translations/velumat_en.ts"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString source;
    QString translation;
    bool numerus = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"message") {
            // Plural messages keep their translations in child elements, one for each form. Their
            // translation is not read, and the comparison at the end tag leaves them out, so they
            // go on as German texts whatever their English says.
            numerus = xml.attributes().value(QStringLiteral("numerus")) == u"yes";
            source.clear();
            translation.clear();
        } else if (xml.isStartElement() && xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == u"translation" && !numerus) {
            translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement() && xml.name() == u"message") {
            const QString german = withoutAccelerator(source);
            // A text that reads the same in both languages proves nothing when it shows up in an
            // English window. Sources "&Port" and "P&ort" differ only in the mark, so they count
            // as equal too.
            if (!numerus && german == withoutAccelerator(translation))
                continue;
            static const QRegularExpression placeholder(QStringLiteral("%[0-9n]"));
            if (!german.contains(placeholder)) {
                m_germanTexts << german;
                continue;
            }
            // A pattern only where enough of the text is German words, not just punctuation.
            QString literal = german;
            // Counts what is left without placeholders and non-word characters; without the
            // Unicode option, umlauts are removed as well. "%1: %2" leaves 0 and "Port %1" leaves
            // 4, so both are skipped, while "Ausgang %1" leaves 7 and is kept. A pattern from "%1:
            // %2" would match almost any text with a colon.
            if (literal.remove(placeholder)
                    .remove(QRegularExpression(QStringLiteral("\\W")))
                    .size() < 6)
                continue;
            // Splitting comes before escaping so that the ".*" put in for each placeholder stays
            // active: "Ausgang %1 ist %2" gives "Ausgang ", " ist " and an empty end. The anchors
            // demand a match of the whole text, and the dot option lets a filled-in value contain
            // line breaks.
            QStringList parts = german.split(placeholder);
            for (QString& part : parts)
                part = QRegularExpression::escape(part);
            m_germanPatterns.emplace_back(
                QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))),
                QRegularExpression::DotMatchesEverythingOption);
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Guards against a file that parses but yields hardly anything, with which the window test
    // would pass without checking much.
    QVERIFY(m_germanTexts.size() > 100);
}

// The C and fr_FR rows expect German, the language of the source texts, since neither locale asks
// for English. The question column holds the log line without its time prefix, which the test
// adds.
void TestEnglish::languageOfALocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstMenu");
    QTest::addColumn<QString>("question");
    const QString german =
        QStringLiteral("confirm Informationen: Wollwn Sie fortfahren? -> Cancel");
    const QString english =
        QStringLiteral("confirm Information: Do you want to continue? -> Cancel");
    QTest::newRow("de_DE") << "de_DE"
                           << "Steuerungssoftware"
                           << "Anschlüsse" << german;
    QTest::newRow("en_US") << "en_US"
                           << "Control software"
                           << "Outputs" << english;
    QTest::newRow("en_GB") << "en_GB"
                           << "Control software"
                           << "Outputs" << english;
    QTest::newRow("C") << "C"
                       << "Steuerungssoftware"
                       << "Anschlüsse" << german;
    QTest::newRow("fr_FR") << "fr_FR"
                           << "Steuerungssoftware"
                           << "Anschlüsse" << german;
}

// The main window's title, its first menu and the question before the end, in the language
// the locale's UI languages choose.
void TestEnglish::languageOfALocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, firstMenu);
    QFETCH(QString, question);
    // Installed before the fixture exists, so that texts fetched while the windows are built are
    // already translated. Being declared first, it also outlives the fixture.
    Translations translations(Language::chosen(QLocale(locale).uiLanguages()));
    translations.install();
    Fixture fixture;
    TForm1& form = fixture.form1();
    QCOMPARE(form.windowTitle(), title);
    QCOMPARE(withoutAccelerator(form.menuBar()->actions().constFirst()->text()), firstMenu);
    // The answer has to be waiting before the action is triggered, because the question is asked
    // and answered during trigger. The action is looked up by object name, which stays the same in
    // both languages, unlike its caption.
    fixture.prompts.answers.enqueue(Answer::Cancel);
    form.findChild<QAction*>(QStringLiteral("Anschlsselschen1"))->trigger();
    QVERIFY2(fixture.log.lines().contains(QStringLiteral("t=0 ") + question),
             qPrintable(fixture.log.lines().join(u'\n')));
}

// The expected texts are fragments of the help, not the whole of it. In the C row the umlaut in
// "Ausgänge" must still arrive as UTF-8, because run decodes the output that way.
void TestEnglish::helpOfALocale_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("velumat");
    QTest::addColumn<QString>("velumatd");
    const QString germanHelp = QStringLiteral("Velumat schaltet acht Ausgänge");
    const QString germanService = QStringLiteral("velumatd schaltet die acht Ausgänge");
    const QString englishHelp = QStringLiteral("Velumat switches eight outputs");
    const QString englishService = QStringLiteral("velumatd switches the eight outputs");
    QTest::newRow("de_DE") << "de_DE.UTF-8" << germanHelp << germanService;
    QTest::newRow("en_US") << "en_US.UTF-8" << englishHelp << englishService;
    QTest::newRow("en_GB") << "en_GB.UTF-8" << englishHelp << englishService;
    QTest::newRow("C") << "C" << germanHelp << germanService;
    QTest::newRow("fr_FR") << "fr_FR.UTF-8" << germanHelp << germanService;
}

// --help of both built programs, started under each locale.
void TestEnglish::helpOfALocale()
{
    QFETCH(QString, lang);
    QFETCH(QString, velumat);
    QFETCH(QString, velumatd);
    const QString program = helpUnder(QStringLiteral(VELUMAT_BINARY), lang);
    QVERIFY2(program.contains(velumat), qPrintable(program));
    const QString service = helpUnder(QStringLiteral(VELUMATD_BINARY), lang);
    QVERIFY2(service.contains(velumatd), qPrintable(service));
}

// Expected texts are fragments too, including the typographic quotes of each language. The "<3>"
// in the journal row is the prefix by which the systemd journal recognises a line of error
// priority. The --language row expects German although the test sets LANGUAGE to en, which shows
// that the option wins.
void TestEnglish::messagesOnTheTerminalInEnglish_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    const QString velumat = QStringLiteral(VELUMAT_BINARY);
    const QString velumatd = QStringLiteral(VELUMATD_BINARY);
    QTest::newRow("usage error") << velumat << QStringList{"--port", "zz"}
                                 << "velumat: “zz” is not a port address";
    QTest::newRow("port list") << velumat << QStringList{"--list-ports"} << "writable";
    QTest::newRow("no display") << velumat << QStringList{}
                                << "velumat: Velumat needs a graphical session";
    QTest::newRow("journal line") << velumatd << QStringList{"--config", "/nonexistent/x.conf"}
                                  << "<3>velumatd: The configuration cannot be used";
    QTest::newRow("--language overrides the system")
        << velumat << QStringList{"--language", "de", "--port", "zz"}
        << "velumat: »zz« ist keine Portadresse";
    const QString velumatctl = QStringLiteral(VELUMATCTL_BINARY);
    QTest::newRow("velumatctl usage error")
        << velumatctl << QStringList{"on", "9"}
        << "velumatctl: “9” is not an output: the outputs are 1 to 8.";
    QTest::newRow("velumatctl help") << velumatctl << QStringList{"--help"}
                                     << "velumatctl shows and switches the running service";
}

// What the built programs say on standard output and error under LANGUAGE=en, and that
// --language outweighs it.
void TestEnglish::messagesOnTheTerminalInEnglish()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // A fresh folder for each row, so the port path below names nothing that exists yet and does
    // not depend on the machine. It must live until run returns.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Said said = run(program, arguments, [&folder](QProcessEnvironment& environment) {
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        environment.insert(QStringLiteral("VELUMAT_PORT_DEVICE"),
                           folder.filePath(QStringLiteral("port")));
        // No display: the windows' program says so and ends.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QLatin1String(name));
        // Replaces an inherited value such as offscreen, with which the program could start
        // without a display and the "no display" row would not get its message.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    });
    QVERIFY(said.ended);
    // Both streams are joined, so a row need not say which one carries its message. The exit code
    // is not compared, as the rows mix help and listings with usage errors.
    const QString output = said.out + said.err;
    QVERIFY2(output.contains(expected), qPrintable(output));
}

// Every window, shown under English, shows no German text: no text that is a German source
// text with another English translation, and no umlaut.
void TestEnglish::noGermanInEnglishWindows()
{
    Translations english(QStringLiteral("en"));
    english.install();
    Fixture fixture;
    Program& program = *fixture.program;
    const std::vector<QWidget*> windows = {
        &program.Form1(), &program.Aktualisierung(), &program.Port1(), &program.Auto(),
        &program.Time1(), &program.Sound(),          &program.Form7(), &program.Fernsteuerung()};
    // Catches German that is missing from the translation file, such as a literal that was not
    // marked for translation, as long as it contains one of these letters.
    static const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß]"));
    QStringList german;
    int seen = 0;
    for (QWidget* window : windows) {
        // Shown before its texts are read, so that whatever a window fills in on being shown is
        // checked as well.
        window->show();
        for (const QString& text : shownTexts(*window)) {
            ++seen;
            // The list lookup compares whole texts, so a German word inside a longer text is not
            // found by it. Texts with filled-in values are left to the patterns, and the umlaut
            // check looks anywhere in the text.
            bool isGerman = m_germanTexts.contains(text) || text.contains(umlaut);
            for (const QRegularExpression& pattern : m_germanPatterns)
                isGerman = isGerman || pattern.match(text).hasMatch();
            if (isGerman)
                german << QStringLiteral("%1: %2").arg(window->objectName(), text);
        }
        window->hide();
    }
    // Without this lower bound, windows that delivered no texts would pass. Hits are gathered over
    // all windows first, so one failure lists every German text with the object name of its
    // window.
    QVERIFY(seen > 100);
    QVERIFY2(german.isEmpty(), qPrintable(german.join(u'\n')));
}

// The generated moc code is included after this line because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestEnglish)
#include "tst_english.moc"
