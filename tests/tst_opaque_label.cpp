/*
 * Builds the same small window once with a plain QLabel and once with an OpaqueLabel, grabs both
 * and requires equal images. makeWindow gives both windows the same parent, geometry, text and
 * font, so the label's class is the one difference a picture can show. One test goes through three
 * kinds of parent and also checks whether the label has a background of its own to paint; the
 * other changes the palette of windows already shown and compares again.
 */
#include "opaque_label.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <memory>

// A label that paints its own background must look exactly like a see-through one: each test
// builds the same window twice, once with each kind of label, and compares the pictures.
class TestOpaqueLabel : public QObject {
    Q_OBJECT
private slots:
    void looksLikeASeeThroughLabel_data();
    void looksLikeASeeThroughLabel();
    void followsANewPalette();
};

namespace {

// A parent that paints a gradient: no one colour shows through a label on it.
class GradientWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, Qt::darkBlue);
        painter.fillRect(rect(), gradient);
    }
};

// top owns the widget tree through Qt's parent-child deletion. label points into that tree and
// dangles once top is gone, so keep the Window for as long as the label is used.
struct Window {
    std::unique_ptr<QWidget> top = std::make_unique<QWidget>();
    QLabel* label = nullptr;
};

// A parent name other than "group box" or "gradient" gives the yellow widget. The label may be
// cast back to OpaqueLabel only if opaque was true.
Window makeWindow(const QString& parent, bool opaque)
{
    Window window;
    window.top->resize(220, 120);
    QWidget* container = nullptr;
    if (parent == QLatin1String("group box")) {
        container = new QGroupBox(QStringLiteral("Zeit, Datum"), window.top.get());
    } else if (parent == QLatin1String("gradient")) {
        container = new GradientWidget(window.top.get());
    } else {
        container = new QWidget(window.top.get());
        // A plain child QWidget does not paint its Window colour unless this is set; without it
        // the yellow would not show.
        container->setAutoFillBackground(true);
        QPalette yellow = container->palette();
        yellow.setColor(QPalette::Window, Qt::yellow);
        container->setPalette(yellow);
    }
    container->setGeometry(10, 10, 200, 100);
    const QString text = QStringLiteral("13:05:09");
    window.label = opaque ? new OpaqueLabel(text, container) : new QLabel(text, container);
    QFont bold = window.label->font();
    bold.setBold(true);
    window.label->setFont(bold);
    window.label->setGeometry(12, 29, 80, 16);
    window.top->show();
    return window;
}

} // namespace

void TestOpaqueLabel::looksLikeASeeThroughLabel_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("paintsBackground");
    QTest::newRow("in a group box") << "group box" << true;
    QTest::newRow("on a gradient") << "gradient" << false;
    QTest::newRow("on a widget that fills its background") << "filled" << false;
}

void TestOpaqueLabel::looksLikeASeeThroughLabel()
{
    QFETCH(QString, parent);
    QFETCH(bool, paintsBackground);
    const Window plain = makeWindow(parent, false);
    const Window opaque = makeWindow(parent, true);
    QCOMPARE(static_cast<OpaqueLabel*>(opaque.label)->background().has_value(), paintsBackground);
    // The attribute promises Qt that the label covers its whole area, so Qt need not paint what
    // lies beneath. It must therefore go with having a background: set on the gradient, it would
    // leave the area behind the text unpainted.
    QCOMPARE(opaque.label->testAttribute(Qt::WA_OpaquePaintEvent), paintsBackground);
    QCOMPARE(opaque.top->grab().toImage(), plain.top->grab().toImage());
}

void TestOpaqueLabel::followsANewPalette()
{
    const Window plain = makeWindow(QStringLiteral("group box"), false);
    const Window opaque = makeWindow(QStringLiteral("group box"), true);
    const std::optional<QColor> before = static_cast<OpaqueLabel*>(opaque.label)->background();
    QVERIFY(before);
    // The palette is set on the top window, so it reaches the label by inheritance through the
    // group box.
    for (const Window* window : {&plain, &opaque}) {
        QPalette dark = window->top->palette();
        dark.setColor(QPalette::Window, QColor(40, 40, 60));
        window->top->setPalette(dark);
    }
    const std::optional<QColor> after = static_cast<OpaqueLabel*>(opaque.label)->background();
    QVERIFY(after);
    // A colour remembered from before the change would fail here.
    QVERIFY(*after != *before);
    QCOMPARE(opaque.top->grab().toImage(), plain.top->grab().toImage());
}

QTEST_MAIN(TestOpaqueLabel)
#include "tst_opaque_label.moc"
