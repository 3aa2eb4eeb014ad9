/*
 * Runs argument lists through ServiceCommandLine::parse and checks the outcome, the exit code and
 * the options or text that come back. The two tables split the cases: one holds lists that must
 * start the service, the other lists that must end in a usage error. Options are compared as one
 * string built by describe(), errors by a fragment of the German message. The help text is checked
 * on its own.
 */
#include "service_command_line.h"

#include <QDir>
#include <QTest>

// The service's command line: what each option asks and its errors.
class TestServiceCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void helpListsEveryOption();
};

namespace {

// Puts the program name in front, as in a real argument list; without it the first option of a row
// would stand in the program's place.
ServiceCommandLine::Result parse(const QStringList& arguments)
{
    return ServiceCommandLine::parse(QStringList{QStringLiteral("velumatd")} + arguments);
}

// The options as one readable line, so that a table row compares all of them at once.
QString describe(const ServiceOptions& options)
{
    // The order of these checks fixes the order in the string, whatever order was typed:
    // --auto-control --time-control still gives "time-control auto-control".
    QStringList parts;
    // An empty file name or language leaves no part, so the row without options expects the empty
    // string.
    if (!options.configFile.isEmpty())
        parts << QStringLiteral("config=%1").arg(options.configFile);
    if (options.checkOnly)
        parts << QStringLiteral("check-config");
    if (options.timeControl)
        parts << QStringLiteral("time-control");
    if (options.autoControl)
        parts << QStringLiteral("auto-control");
    if (!options.language.isEmpty())
        parts << QStringLiteral("language=%1").arg(options.language);
    return parts.join(u' ');
}

} // namespace

void TestServiceCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("options");
    QTest::newRow("nothing") << QStringList() << "";
    // The expected path is built from the current directory, so the row is not tied to one build
    // directory.
    QTest::newRow("--config, made absolute")
        << QStringList{"--config", "v.conf"} << "config=" + QDir::currentPath() + "/v.conf";
    QTest::newRow("--check-config") << QStringList{"--check-config"} << "check-config";
    QTest::newRow("modes") << QStringList{"--auto-control", "--time-control"}
                           << "time-control auto-control";
    QTest::newRow("--language de") << QStringList{"--language", "de"} << "language=de";
    QTest::newRow("--language=en with --check-config")
        << QStringList{"--language=en", "--check-config"} << "check-config language=en";
}

void TestServiceCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, options);
    const ServiceCommandLine::Result result = parse(arguments);
    // As ints, both outcomes appear as numbers in a failure message.
    QCOMPARE(int(result.outcome), int(ServiceCommandLine::Outcome::Start));
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(describe(result.options), options);
}

void TestServiceCommandLine::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Only the option's name is expected, so the wording around it may change without breaking the
    // row.
    QTest::newRow("unknown option") << QStringList{"--colour"} << "colour";
    QTest::newRow("an argument") << QStringList{"plan.zct"} << "Unbekanntes Argument »plan.zct«.";
    QTest::newRow("--config twice")
        << QStringList{"--config", "a", "--config", "b"} << "--config kann nur einmal";
    QTest::newRow("--config empty")
        << QStringList{"--config="} << "Der Name der Konfigurationsdatei ist leer.";
    QTest::newRow("--language of no translation")
        << QStringList{"--language", "xx"}
        << "»xx« ist keine Sprache von Velumat: --language nimmt de (Deutsch) oder en "
           "(Englisch).";
    // The line end must come back escaped as \x0a. Printed raw, it would add a line to the message
    // and break the count of two line ends in refuses().
    QTest::newRow("--language with a line end")
        << QStringList{"--language", "de\n"} << "»de\\x0a« ist keine Sprache";
    QTest::newRow("--language without value") << QStringList{"--language"} << "language";
    // Both values are the same, so it is the repetition that is refused, not a contradiction.
    QTest::newRow("--language twice")
        << QStringList{"--language=en", "--language=en"} << "--language kann nur einmal";
}

void TestServiceCommandLine::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const ServiceCommandLine::Result result = parse(arguments);
    QCOMPARE(int(result.outcome), int(ServiceCommandLine::Outcome::UsageError));
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.text.startsWith(QStringLiteral("velumatd: ")), qPrintable(result.text));
    QVERIFY2(result.text.contains(message), qPrintable(result.text));
    QVERIFY2(result.text.contains(QStringLiteral("»velumatd --help«")), qPrintable(result.text));
    // One message and the hint, each on a line of its own.
    QCOMPARE(result.text.count(u'\n'), 2);
}

void TestServiceCommandLine::helpListsEveryOption()
{
    const ServiceCommandLine::Result help = parse({QStringLiteral("--help")});
    QCOMPARE(int(help.outcome), int(ServiceCommandLine::Outcome::ShowText));
    QCOMPARE(help.exitCode, 0);
    // The literals hold UTF-8 bytes, hence fromUtf8 for the umlauts. simplified() turns each run
    // of blanks and line ends into one blank, so a description matches wherever it was broken.
    for (const char* expected :
         {"-h, --help", "-v, --version", "--config <DATEI>", "--check-config", "--time-control",
          "--auto-control", "--language <SPRACHE>",
          "Sprache der Texte für diesen Lauf: de (Deutsch) oder en (Englisch); wird nicht "
          "gemerkt."})
        // Long descriptions are wrapped.
        QVERIFY2(help.text.simplified().contains(QString::fromUtf8(expected)), expected);
}

QTEST_GUILESS_MAIN(TestServiceCommandLine)
#include "tst_service_command_line.moc"
