/*
 * Drives the real message box behind QtPrompts::confirm and checks the answer it returns as well
 * as what the user sees. confirm holds its caller until the box closes, so each test first queues
 * an action with whenBoxShown and only then calls confirm. The box's event loop runs that action,
 * which closes the box and lets confirm return.
 */
#include "qt_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

// The confirmation box as Qt shows it: which way the user closes it gives which answer.
class TestQtPrompts : public QObject {
    Q_OBJECT
private slots:
    void confirmation_data();
    void confirmation();
    void confirmationLooksAsItShould();
};

namespace {

// Runs action on the modal box once it is shown, from the box's own event loop.
void whenBoxShown(std::function<void(QMessageBox&)> action)
{
    QTimer::singleShot(0, [action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        action(*box);
    });
}

// Compares the whole label, mnemonic ampersand included: "&Ja" finds the button, "Ja" does not.
QPushButton* button(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

} // namespace

void TestQtPrompts::confirmation_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Ja") << "Ja" << Answer::Yes;
    QTest::newRow("Enter takes the default") << "Enter" << Answer::Yes;
    QTest::newRow("Nein") << "Nein" << Answer::No;
    // Escape means No, but the close box means Cancel, so the two need separate rows.
    QTest::newRow("Escape") << "Escape" << Answer::No;
    QTest::newRow("close box") << "close" << Answer::Cancel;
}

void TestQtPrompts::confirmation()
{
    QFETCH(QString, how);
    QFETCH(Answer, answer);
    whenBoxShown([how](QMessageBox& box) {
        if (how == QLatin1String("Ja"))
            button(box, QStringLiteral("&Ja"))->click();
        else if (how == QLatin1String("Nein"))
            button(box, QStringLiteral("&Nein"))->click();
        else if (how == QLatin1String("Enter"))
            QTest::keyClick(&box, Qt::Key_Return);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            box.close();
    });
    QtPrompts prompts;
    QCOMPARE(
        prompts.confirm(QStringLiteral("Informationen"), QStringLiteral("Wollwn Sie fortfahren?")),
        answer);
}

void TestQtPrompts::confirmationLooksAsItShould()
{
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    // Capturing by reference works because the locals outlive confirm, which returns after the
    // action has run. The values are copied out here and compared once the box is closed.
    whenBoxShown([&](QMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
        for (QAbstractButton* b : box.buttons())
            buttons.append(b->text());
        // Without a default button the text stays empty and the last comparison fails.
        defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
        // Any button would do: this only ends confirm, whose answer is ignored here.
        button(box, QStringLiteral("&Nein"))->click();
    });
    QtPrompts().confirm(QStringLiteral("Informationen"), QStringLiteral("Wollwn Sie fortfahren?"));
    QCOMPARE(caption, QStringLiteral("Informationen"));
    QCOMPARE(text, QStringLiteral("Wollwn Sie fortfahren?"));
    QCOMPARE(icon, QMessageBox::Information);
    // Button order varies with the platform's style, so the labels are compared sorted.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"&Ja", "&Nein"}));
    QCOMPARE(defaultButton, QStringLiteral("&Ja"));
}

QTEST_MAIN(TestQtPrompts)
#include "tst_qt_prompts.moc"
