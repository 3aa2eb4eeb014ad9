/*
 * Checks how the language of a run is picked and that the English texts are built in.
 * Language::chosen works from the system's list of languages alone; Language::forRun looks at the
 * command line first and falls back on that list. The last test installs a Translations object and
 * follows one text through its lifetime.
 */
#include "language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

// Choosing the language of a run.
class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void chosenFromTheSystem_data();
    void chosenFromTheSystem();
    void requestedOnTheCommandLine_data();
    void requestedOnTheCommandLine();
    void englishTextsAreBuiltIn();
};

void TestLanguage::chosenFromTheSystem_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("language");
    // As QLocale::system().uiLanguages() gives them for LANG=…, LANGUAGE=… and so on.
    QTest::newRow("de_DE") << QStringList{"de-DE", "de-Latn-DE", "de"} << "de";
    QTest::newRow("de_AT") << QStringList{"de-AT", "de-Latn-AT"} << "de";
    QTest::newRow("en_US") << QStringList{"en-US", "en-Latn-US", "en"} << "en";
    QTest::newRow("en_GB, without a plain en") << QStringList{"en-GB", "en-Latn-GB"} << "en";
    // With no usable entry the answer is German, the language of the source texts.
    QTest::newRow("C") << QStringList{"C"} << "de";
    QTest::newRow("nothing at all") << QStringList{} << "de";
    QTest::newRow("fr_FR") << QStringList{"fr-FR", "fr-Latn-FR", "fr"} << "de";
    // The list is in order of preference and the first entry that is German or English decides:
    // French is passed over here, and in the next row German comes before English.
    QTest::newRow("LANGUAGE=fr:en") << QStringList{"fr", "fr-FR", "en", "en-US"} << "en";
    QTest::newRow("LANGUAGE=fr:de:en") << QStringList{"fr", "de", "en"} << "de";
    QTest::newRow("underscores") << QStringList{"en_US"} << "en";
    // The language part must match as a whole, so "eng" does not count as "en".
    QTest::newRow("no prefix match") << QStringList{"eng", "dee"} << "de";
}

void TestLanguage::chosenFromTheSystem()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, language);
    QCOMPARE(Language::chosen(uiLanguages), language);
}

void TestLanguage::requestedOnTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    const QStringList english{"en-US", "en"};
    QTest::newRow("none: the system's") << QStringList{"velumat"} << "en";
    QTest::newRow("--language de") << QStringList{"velumat", "--language", "de"} << "de";
    QTest::newRow("--language=de") << QStringList{"velumat", "--language=de"} << "de";
    QTest::newRow("among others") << QStringList{"velumat",    "--port", "378",
                                                 "--language", "de",     "plan.zct"}
                                  << "de";
    // The system's list is English too, so this row tells the last option from the first: taking
    // the first would give "de".
    QTest::newRow("the last one counts")
        << QStringList{"velumat", "--language", "de", "--language", "en"} << "en";
    QTest::newRow("unknown: the system's") << QStringList{"velumat", "--language", "fr"} << "en";
    QTest::newRow("no value: the system's") << QStringList{"velumat", "--language"} << "en";
    // A bare -- ends the options, so what follows is left to the file names.
    QTest::newRow("after --: a file name")
        << QStringList{"velumat", "--", "--language", "de"} << "en";
    // The first argument is the program's name and is skipped even if it looks like an option.
    QTest::newRow("the program's own name is no option") << QStringList{"--language=de"} << "en";
}

void TestLanguage::requestedOnTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    // The system's list is English in every row, so "de" can come only from the option.
    QCOMPARE(Language::forRun(arguments, {"en-US", "en"}), language);
}

// The English translation is in the program: a text of the windows comes out in English once
// it is installed, and in German without it.
void TestLanguage::englishTextsAreBuiltIn()
{
    const char* const context = "DisplayRequired";
    // The macro only marks the text for the translation tools and yields it unchanged. Context and
    // source together are the lookup key, so both must match the program's own text exactly.
    const char* const source = QT_TRANSLATE_NOOP(
        "DisplayRequired",
        "velumat: Velumat braucht eine grafische Sitzung, aber es ist keine Anzeige erreichbar "
        "(%1, %2, %3). Velumat in der grafischen Sitzung starten; ohne Anzeige gehen nur "
        "--help, --version und --list-ports.\n");
    {
        // The object can translate by itself; only install() makes QCoreApplication::translate use
        // it. The inner block ends its life before the next check.
        Translations english(QStringLiteral("en"));
        QVERIFY(english.text(context, source).startsWith(u"velumat: Velumat needs"));
        english.install();
        QVERIFY(QCoreApplication::translate(context, source).startsWith(u"velumat: Velumat needs"));
    }
    // Gone with the object.
    QVERIFY(QCoreApplication::translate(context, source).startsWith(u"velumat: Velumat braucht"));
    const Translations german(QStringLiteral("de"));
    // For German the source text itself is returned, since it is already German.
    QCOMPARE(german.text(context, source), QString::fromUtf8(source));
    QCOMPARE(Language::cueFolder(QStringLiteral("de")), QString());
    QCOMPARE(Language::cueFolder(QStringLiteral("en")), QStringLiteral("en"));
}

// A QCoreApplication is enough here: translators are installed in it and no window is opened.
QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
