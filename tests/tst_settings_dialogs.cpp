/*
 * Drives the two dialogs with typed text, clicks and keys, and checks the refresh timer, the port
 * writes and the logged errors. A script is stored under the dialog's name before its menu item is
 * triggered; it then acts on the open dialog in the user's place. The tests move the clock with
 * f.advance(), so ticks, writes and errors can be compared by their exact time. Most cases act at
 * t=15, between the ticks at 10 and 20, to tell what happens at once from what waits for the next
 * tick.
 */
#include "fixture.h"
#include "main_window.h"
#include "port_dialog.h"
#include "refresh_interval_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The refresh-interval dialog and the port dialog, opened from the menu as the user does.
class TestSettingsDialogs : public QObject {
    Q_OBJECT
private slots:
    void refreshIntervalOk_data();
    void refreshIntervalOk();
    void refreshIntervalClosedWithItsCloseBox();
    void escapeAndEnterDoNotClose();
    void portOk_data();
    void portOk();
    void portOkRefusesWhatIsNoParallelPort_data();
    void portOkRefusesWhatIsNoParallelPort();
    void portClosedWithItsCloseBoxKeepsTheAddress();
    void portEditKeepsTheLastTypedText();
};

namespace {

// Opens the dialog from the menu; the script types text and, if asked, clicks O.K.
void openAndType(Fixture& f, const QString& window, const QString& text, bool ok, QAction* item)
{
    // The script stays in the fixture after this function has returned, so it holds copies of text
    // and ok; references to the parameters would dangle.
    f.modality.scripts[window] = [text, ok](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        edit->setText(text);
        if (ok) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button1")),
                              Qt::LeftButton);
            Fixture::settle();
        }
    };
    item->trigger();
}

} // namespace

void TestSettingsDialogs::refreshIntervalOk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("interval");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("nextTick");
    // O.K. at t=15; the ticks so far came at 0 (start), 10. The conversions themselves are
    // tested on the engine alone.
    QTest::newRow("unchanged: the period is not restarted") << "10" << 10u << "" << qint64(20);
    // A changed interval does restart the period at O.K.: 15 + 50 = 65.
    QTest::newRow("50") << "50" << 50u << "" << qint64(65);
    QTest::newRow("trailing blank refused")
        << "50 " << 10u << "'50 ' ist kein gültiger Integerwert." << qint64(20);
}

void TestSettingsDialogs::refreshIntervalOk()
{
    QFETCH(QString, text);
    QFETCH(quint32, interval);
    QFETCH(QString, error);
    QFETCH(qint64, nextTick);

    Fixture f;
    f.program->showMainWindow();
    f.advance(15);
    f.log.clear();
    bool stillOpen = false;
    f.modality.scripts[QStringLiteral("Aktualisierung")] = [&](QDialog& dialog) {
        f.program->Aktualisierung().Edit1->setText(text);
        QTest::mouseClick(f.program->Aktualisierung().Button1, Qt::LeftButton);
        Fixture::settle();
        // Taken inside the script, right after the click, while the dialog is still there to be
        // asked.
        stillOpen = dialog.isVisible();
    };
    f.form1().Aktualisierungsintervall1->trigger();

    QCOMPARE(f.core().switchboard.refreshTimer().interval(), interval);
    QCOMPARE(f.engine.nextTick(f.core().switchboard.refreshTimer()), nextTick);
    // The dialog stays open exactly in the rows that expect an error, so the table needs no column
    // for it.
    QCOMPARE(stillOpen, !error.isEmpty());
    QCOMPARE(f.log.filtered(QStringLiteral("error")),
             error.isEmpty() ? QStringList() : QStringList({"t=15 error Velumat: " + error}));
}

// The close box is no cancel here: the typed 100 takes effect without O.K., whereas the port
// dialog drops its text when closed this way.
void TestSettingsDialogs::refreshIntervalClosedWithItsCloseBox()
{
    Fixture f;
    f.advance(15);
    openAndType(f, QStringLiteral("Aktualisierung"), QStringLiteral("100"), false,
                f.form1().Aktualisierungsintervall1);
    // Drops the writes up to t=15, which would otherwise stand in front of the one at 20.
    f.port.clearWrites();
    // The clock goes from 15 to 415, so the tick that would follow at 420 is not in the list.
    f.advance(400);
    QList<qint64> times;
    for (const auto& w : f.port.writes())
        times.append(w.time);
    // The tick at 20 reads 100; from then on every 100 ms.
    QCOMPARE(times, QList<qint64>({20, 120, 220, 320}));
}

void TestSettingsDialogs::escapeAndEnterDoNotClose()
{
    Fixture f;
    TAktualisierung& dialog = f.program->Aktualisierung();
    dialog.show();
    // The dialog is shown directly here, without a script; the keys are sent once its window is on
    // the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Edit1->setText(QStringLiteral("20"));
    QTest::keyClick(dialog.Edit1, Qt::Key_Escape);
    QTest::keyClick(dialog.Edit1, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    // Still 10 although 20 is in the field: neither key closes the dialog or applies the text.
    QCOMPARE(f.core().switchboard.refreshTimer().interval(), 10u);
    dialog.close();
}

void TestSettingsDialogs::portOk_data()
{
    // The address is the stored text, the port the number written to. Rows with an error have 0
    // there, which is not compared.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("error");
    QTest::newRow("3BC") << "3BC"
                         << "$3BC" << 0x3BC << "";
    QTest::newRow("lower case") << "3bc"
                                << "$3bc" << 0x3BC << "";
    QTest::newRow("second parallel port") << "278"
                                          << "$278" << 0x278 << "";
    // The stored text keeps all the digits and only the port is cut: hexadecimal 10278 without its
    // upper bits is 278.
    QTest::newRow("only the low 16 bits count") << "10278"
                                                << "$10278" << 0x278 << "";
    QTest::newRow("empty") << ""
                           << "$" << 0 << "'$' ist kein gültiger Integerwert.";
    // The dollar sign is put in front of whatever was typed, so a typed one is doubled and the
    // number no longer reads.
    QTest::newRow("typed dollar") << "$378"
                                  << "$$378" << 0 << "'$$378' ist kein gültiger Integerwert.";
    QTest::newRow("trailing blank") << "378 "
                                    << "$378 " << 0 << "'$378 ' ist kein gültiger Integerwert.";
    QTest::newRow("0x prefix") << "0x378"
                               << "$0x378" << 0 << "'$0x378' ist kein gültiger Integerwert.";
}

void TestSettingsDialogs::portOk()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QString, error);

    Fixture f;
    // With output 1 on, the byte is 1. The tick at 10 writes it to port 888, which is hexadecimal
    // 378; O.K. follows at 15, and the tick at 20 is the first to use the new address.
    f.core().switchboard.toggle(1);
    f.advance(15);
    f.log.clear();
    openAndType(f, QStringLiteral("Port1"), text, true, f.form1().PortEinstellungen1);
    QCOMPARE(f.program->port().address().storedText(), address);
    f.advance(10);

    if (error.isEmpty()) {
        QCOMPARE(f.log.filtered(QStringLiteral("port")),
                 QStringList({QStringLiteral("t=20 port %1 = 1").arg(port)}));
    } else {
        // O.K. stores a text that is no number as it is. The error comes only when the tick at 20
        // needs the address, and nothing is written then.
        QCOMPARE(f.log.filtered(QStringLiteral("port")), QStringList());
        QCOMPARE(f.log.filtered(QStringLiteral("error")),
                 QStringList({"t=20 error Velumat: " + error}));
    }
    // The old port keeps its last byte and is written no more.
    QCOMPARE(f.port.byteAt(888), 1);
    // Stays -1 if the old port was not written at all, so the comparison with 10 fails in that
    // case too.
    qint64 lastToOldPort = -1;
    for (const auto& w : f.port.writes())
        if (w.port == 888)
            lastToOldPort = w.time;
    QCOMPARE(lastToOldPort, 10);
}

void TestSettingsDialogs::portOkRefusesWhatIsNoParallelPort_data()
{
    QTest::addColumn<QString>("text");
    // The line under the address and the box at O.K.
    QTest::addColumn<QString>("refusal");
    const QString why = QStringLiteral(
        "wird nicht beschrieben: Unter 100 und bei CF8 bis CFF (hexadezimal) liegt kein "
        "Parallelport, sondern DMA-Controller, Tastatur-Controller, PCI-Konfiguration und "
        "Reset-Register.");
    // Every refused address is in the table of the output address; here the two messages.
    QTest::newRow("the reset register") << "cf9"
                                        << "Adresse CF9 " + why;
    // Hexadecimal 10064 cut to its lower 16 bits is 64, which lies under 100. The message gives
    // both numbers, since the refused address is not the one typed.
    QTest::newRow("cut to the keyboard controller")
        << "10064"
        << "„10064“ ergibt Adresse 64 (nur die unteren 16 Bit zählen); sie " + why;
}

// The line says so while the address is typed; O.K. shows a box and the port in use stays,
// written as before; the address is not written once.
void TestSettingsDialogs::portOkRefusesWhatIsNoParallelPort()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    Fixture f;
    f.core().switchboard.toggle(1);
    f.advance(15);
    f.log.clear();
    QString line;
    f.modality.scripts[QStringLiteral("Port1")] = [&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(text);
        // Read before the click, which shows that typing alone brings up the line.
        line = dialog.findChild<QLabel*>(QStringLiteral("Label2"))->text();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        Fixture::settle();
    };
    f.form1().PortEinstellungen1->trigger();
    QCOMPARE(line, refusal);
    // The box comes at t=15, with O.K. itself, unlike the error for a text that is no number,
    // which waits for the tick at 20.
    QCOMPARE(f.log.filtered(QStringLiteral("error")),
             QStringList{"t=15 error Velumat: " + refusal + " Es bleibt bei Port 378."});
    QCOMPARE(f.program->port().address().storedText(), QStringLiteral("$378"));
    // Going from 15 to 35 passes the ticks at 20 and 30. All writes must be on the old port, and
    // the last one at 30 shows that writing went on.
    f.advance(20);
    for (const auto& write : f.port.writes())
        QCOMPARE(write.port, quint16(0x378));
    QCOMPARE(f.port.lastWrite().time, qint64(30));
}

void TestSettingsDialogs::portClosedWithItsCloseBoxKeepsTheAddress()
{
    Fixture f;
    openAndType(f, QStringLiteral("Port1"), QStringLiteral("278"), false,
                f.form1().PortEinstellungen1);
    QCOMPARE(f.program->port().address().storedText(), QStringLiteral("$378"));
}

void TestSettingsDialogs::portEditKeepsTheLastTypedText()
{
    Fixture f;
    openAndType(f, QStringLiteral("Port1"), QStringLiteral("3BC"), true,
                f.form1().PortEinstellungen1);
    QString shown;
    // Replaces the script that types, so the second opening only reads the field. It must show 3BC
    // as typed, without the dollar sign of the stored address. If the script did not run, shown
    // would stay empty and the comparison would fail.
    f.modality.scripts[QStringLiteral("Port1")] = [&](QDialog&) {
        shown = f.program->Port1().Edit1->text();
    };
    f.form1().PortEinstellungen1->trigger();
    QCOMPARE(shown, QStringLiteral("3BC"));
}

// Widgets need a QApplication, which QTEST_MAIN creates here; the guiless variant makes only a
// QCoreApplication.
QTEST_MAIN(TestSettingsDialogs)
#include "tst_settings_dialogs.moc"
