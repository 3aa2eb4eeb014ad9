/*
 * Checks how shownText and shownBytes make strings and raw bytes visible on one line: each _data
 * slot fills a table, and Qt Test runs the slot of the same name once per row.
 */
#include "shown_text.h"

#include <QTest>

class TestShownText : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void bytes_data();
    void bytes();
};

void TestShownText::text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("378") << QStringLiteral("378");
    QTest::newRow("umlauts stay") << QStringLiteral("Küche") << QStringLiteral("Küche");
    QTest::newRow("final line end") << QStringLiteral("378\n") << QStringLiteral("378\\x0a");
    // The last b is the text's own letter: an escape here has exactly two hex digits, 0d.
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral("a\\x0db");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a\\x09b");
    QTest::newRow("nul") << QString(QChar(0)) << QStringLiteral("\\x00");
    QTest::newRow("terminal escape") << QStringLiteral("\x1b[2J") << QStringLiteral("\\x1b[2J");
    // The backslash itself becomes \x5c, so a typed \x41 can't be mistaken for an escaped byte 41.
    QTest::newRow("backslash") << QStringLiteral("a\\x41") << QStringLiteral("a\\x5cx41");
    QTest::newRow("line separator") << QString(QChar(0x2028)) << QStringLiteral("\\u2028");
    // One character stored as two UTF-16 surrogates; neither half may be escaped.
    QTest::newRow("beyond the first plane")
        << QString::fromUtf8("\xf0\x9f\x92\xa1") << QString::fromUtf8("\xf0\x9f\x92\xa1");
    QTest::newRow("cut") << QString(100000, u'7') << QString(64, u'7') + QStringLiteral("…");
    // 64 is the limit itself, so no ellipsis follows.
    QTest::newRow("exactly the length") << QString(64, u'7') << QString(64, u'7');
}

void TestShownText::text()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(shownText(text), shown);
}

void TestShownText::bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("ON") << QStringLiteral("ON");
    QTest::newRow("line end") << QByteArray("ON\n") << QStringLiteral("ON\\x0a");
    // Bytes from a valid UTF-8 sequence are still escaped one by one, unlike the umlaut in
    // text_data.
    QTest::newRow("utf-8") << QByteArray("\xc3\xa4") << QStringLiteral("\\xc3\\xa4");
    QTest::newRow("cut") << QByteArray(65, 'a') << QString(64, u'a') + QStringLiteral("…");
}

void TestShownText::bytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(shownBytes(bytes), shown);
}

QTEST_GUILESS_MAIN(TestShownText)
#include "tst_shown_text.moc"
