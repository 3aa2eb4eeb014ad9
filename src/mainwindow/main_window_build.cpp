#include "main_window.h"

#include "credit_bar.h"
#include "eliding_label.h"
#include "engine.h"
#include "event_boundary.h"
#include "led_button.h"
#include "named_controls.h"
#include "opaque_label.h"
#include "services.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

// The main window's controls, menu and layout as designed: built once, by the constructor.

namespace {

// The designed size of the window's client area with menu and status bar.
constexpr int windowWidth = 468;
constexpr int windowHeight = 363;
// Between the clock label and the date label.
constexpr int clockToDateGap = 40;
constexpr int ledIconSize = 16;
// The separators of the LED bar: before the first LED button, between two, after the last.
constexpr int leadingGapWidth = 17;
constexpr int ledGapWidth = 8;
constexpr int trailingGapWidth = 16;

// Per output, the numbers in the names of its controls: its indicator under "Ausgänge"
// (a CheckBox), its LED button and the separator after that on the bar (both ToolButtons).
struct OutputNumbers {
    int indicator;
    int led;
    int gapAfter;
};
constexpr std::array<OutputNumbers, outputCount> outputNumbers = {{{1, 2, 3},
                                                                   {2, 4, 5},
                                                                   {3, 6, 7},
                                                                   {4, 8, 9},
                                                                   {5, 10, 11},
                                                                   {6, 12, 13},
                                                                   {7, 14, 15},
                                                                   {8, 16, 17}}};
// The separator before the first LED button.
constexpr int leadingGapNumber = 1;
// The mode switches under "Steuerungsart".
constexpr int automaticSwitchNumber = 9;
constexpr int timeSwitchNumber = 10;
constexpr int sensorSwitchNumber = 11;

// The check boxes in the order of their numbers.
constexpr std::array<QCheckBox * TForm1::*, 11> checkBoxes = {
    &TForm1::CheckBox1, &TForm1::CheckBox2,  &TForm1::CheckBox3, &TForm1::CheckBox4,
    &TForm1::CheckBox5, &TForm1::CheckBox6,  &TForm1::CheckBox7, &TForm1::CheckBox8,
    &TForm1::CheckBox9, &TForm1::CheckBox10, &TForm1::CheckBox11};

// The tool buttons are of two kinds: the LED buttons have the even numbers 2 to 16, the
// separators around them the odd numbers 1 to 17. Each list is in the order of the numbers.
constexpr std::array<LedButton * TForm1::*, outputCount> ledButtons = {
    &TForm1::ToolButton2,  &TForm1::ToolButton4,  &TForm1::ToolButton6,  &TForm1::ToolButton8,
    &TForm1::ToolButton10, &TForm1::ToolButton12, &TForm1::ToolButton14, &TForm1::ToolButton16};
constexpr std::array<QWidget * TForm1::*, 9> separators = {
    &TForm1::ToolButton1,  &TForm1::ToolButton3,  &TForm1::ToolButton5,
    &TForm1::ToolButton7,  &TForm1::ToolButton9,  &TForm1::ToolButton11,
    &TForm1::ToolButton13, &TForm1::ToolButton15, &TForm1::ToolButton17};
LedButton* TForm1::*ledMember(int number)
{
    return ledButtons.at(std::size_t(number / 2 - 1));
}
QWidget* TForm1::*separatorMember(int number)
{
    return separators.at(std::size_t((number - 1) / 2));
}

// The named click handler of each output's LED button.
constexpr std::array<void (TForm1::*)(), outputCount> ledClicks = {
    &TForm1::ToolButton2Click,  &TForm1::ToolButton4Click,  &TForm1::ToolButton6Click,
    &TForm1::ToolButton8Click,  &TForm1::ToolButton10Click, &TForm1::ToolButton12Click,
    &TForm1::ToolButton14Click, &TForm1::ToolButton16Click};

QWidget* separator(QToolBar* bar, int number, int width)
{
    auto* gap = new QWidget(bar);
    gap->setObjectName(controlName("ToolButton", number));
    gap->setFixedWidth(width);
    bar->addWidget(gap);
    return gap;
}

QFont boldFont(const QWidget* widget)
{
    QFont bold = widget->font();
    bold.setBold(true);
    return bold;
}

} // namespace

void TForm1::build()
{
    buildControls();
    buildMenu();
    fitClockLabels(m_engine.clockFace.locale());
    resize(windowWidth, windowHeight);
}

void TForm1::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* grid = new QGridLayout(central);

    // Created in this order, which is also the order of the focus chain.
    GroupBox1 = buildOutputs(central);
    GroupBox5 = buildClock(central);
    GroupBox3 = buildSwitching(central);
    GroupBox4 = buildModes(central);

    grid->addWidget(GroupBox1, 0, 0, 3, 1);
    grid->addWidget(GroupBox5, 0, 1);
    grid->addWidget(GroupBox3, 1, 1);
    grid->addWidget(GroupBox4, 2, 1);
    // The controls keep their places when the window is resized.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);

    StatusBar1 = createCreditBar(this);
    StatusBar1->setSizeGripEnabled(true); // the main window's frame is resizable
    setStatusBar(StatusBar1);
    // A permanent widget sits at the right end and leaves the credit line where it is.
    Label5 = new ElidingLabel(StatusBar1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAccessibleName(tr("MQTT-Status"));
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5->hide();
    StatusBar1->addPermanentWidget(Label5, 1);
    Label6 = new ElidingLabel(StatusBar1);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setAccessibleName(tr("Relaiskarte"));
    Label6->hide();
    StatusBar1->addPermanentWidget(Label6, 1);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, CheckBox9);
    setTabOrder(CheckBox9, CheckBox10);
    setTabOrder(CheckBox10, CheckBox11);
}

QGroupBox* TForm1::buildOutputs(QWidget* parent)
{
    auto* group = new QGroupBox(tr("Ausgänge"), parent);
    auto* layout = new QVBoxLayout(group);
    for (int n = 1; n <= outputCount; ++n) {
        auto* box = new QCheckBox(tr("Anschluss %1").arg(n), group);
        placeControl(*this, checkBoxes, "CheckBox", outputNumbers[n - 1].indicator, box);
        // The outputs change only through the LED buttons and "Alle an"/"Alle aus".
        box->setEnabled(false);
        layout->addWidget(box);
        m_outputs[n - 1].indicator = box;
    }
    layout->addStretch();
    return group;
}

QGroupBox* TForm1::buildClock(QWidget* parent)
{
    auto* group = new QGroupBox(tr("Zeit, Datum"), parent);
    auto* layout = new QHBoxLayout(group);
    // The clock label changes every second: painting its own background it repaints alone.
    Label3 = new OpaqueLabel(m_engine.clockFace.timeText(), group);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(boldFont(this));
    Label4 = new OpaqueLabel(m_engine.clockFace.dateText(), group);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(boldFont(this));
    layout->addWidget(Label3);
    layout->addSpacing(clockToDateGap);
    layout->addWidget(Label4);
    layout->addStretch();
    return group;
}

QGroupBox* TForm1::buildSwitching(QWidget* parent)
{
    auto* group = new QGroupBox(tr("Steuerung"), parent);
    auto* layout = new QVBoxLayout(group);
    // The uneven blanks between the numbers are kept as users see them.
    Label1 = new QLabel(QStringLiteral("   1         2        3        4         5        6       "
                                       " 7         8"),
                        group);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    ToolBar1 = buildLedBar(group);
    layout->addWidget(ToolBar1);

    auto* buttons = new QHBoxLayout;
    Button2 = new QPushButton(tr("Alle an"), group);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(tr("Alle aus"), group);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this,
            m_services.events.wrap([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this,
            m_services.events.wrap([this] { Button2Click(); }));
    return group;
}

QToolBar* TForm1::buildLedBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setIconSize(QSize(ledIconSize, ledIconSize));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setMovable(false);
    bar->setStyleSheet(QStringLiteral("QToolBar { border: 1px solid palette(mid); }"));

    this->*separatorMember(leadingGapNumber) = separator(bar, leadingGapNumber, leadingGapWidth);
    for (int n = 1; n <= outputCount; ++n) {
        const OutputNumbers& numbers = outputNumbers[n - 1];
        auto* led = new LedButton(ImageList1, n - 1, bar);
        this->*ledMember(numbers.led) = led;
        led->setObjectName(controlName("ToolButton", numbers.led));
        led->setAccessibleName(tr("Anschluss %1").arg(n));
        led->setToolTip(tr("Anschluss %1").arg(n));
        bar->addWidget(led);
        const auto handler = ledClicks[n - 1];
        connect(led, &QToolButton::clicked, this,
                m_services.events.wrap([this, handler] { (this->*handler)(); }));
        this->*separatorMember(numbers.gapAfter) =
            separator(bar, numbers.gapAfter, n < outputCount ? ledGapWidth : trailingGapWidth);
        m_outputs[n - 1].led = led;
    }
    // Room for every button: a squeezed tool bar would hide the last LEDs behind its
    // overflow arrow.
    bar->setMinimumWidth(bar->sizeHint().width());
    return bar;
}

QGroupBox* TForm1::buildModes(QWidget* parent)
{
    auto* group = new QGroupBox(tr("Steuerungsart"), parent);
    auto* layout = new QVBoxLayout(group);
    const auto modeSwitch = [&](const QString& caption, int number) {
        auto* box = new QCheckBox(caption, group);
        layout->addWidget(box);
        return placeControl(*this, checkBoxes, "CheckBox", number, box);
    };
    // "Automatischesteuerung" in one word is kept as users see it.
    modeSwitch(tr("Automatischesteuerung"), automaticSwitchNumber);
    modeSwitch(tr("Zeitsteuerung"), timeSwitchNumber);
    // "Sensorsteuerung" does nothing, here and in the menu: kept as users see it.
    modeSwitch(tr("Sensorsteuerung"), sensorSwitchNumber);
    // A change of the checked flag runs the click handler, whether by the user or by code.
    connect(CheckBox9, &QCheckBox::toggled, this,
            m_services.events.wrap([this] { CheckBox9Click(); }));
    connect(CheckBox10, &QCheckBox::toggled, this,
            m_services.events.wrap([this] { CheckBox10Click(); }));
    return group;
}

void TForm1::buildMenu()
{
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             void (TForm1::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(action, &QAction::triggered, this,
                    m_services.events.wrap([this, handler] { (this->*handler)(); }));
        return action;
    };

    // Names lack the captions' umlauts ("Anschlsse1"), kept as the items were always named.
    QMenu* Anschlsse1 = MainMenu1->addMenu(tr("Anschlüsse"));
    Anschlsse1->setObjectName(QStringLiteral("Anschlsse1"));
    Allean1 = item(Anschlsse1, "Allean1", tr("Alle an"), &TForm1::Allean1Click);
    Alleaus1 = item(Anschlsse1, "Alleaus1", tr("Alle aus"), &TForm1::Alleaus1Click);

    QMenu* Extras1 = MainMenu1->addMenu(tr("Ablauf"));
    Extras1->setObjectName(QStringLiteral("Extras1"));
    Automatisierung1 =
        item(Extras1, "Automatisierung1", tr("Automatisierung"), &TForm1::Automatisierung1Click);
    Zeitschalter1 = item(Extras1, "Zeitschalter1", tr("Zeitschalter"), &TForm1::Zeitschalter1Click);
    Sensorsteuerung1 = item(Extras1, "Sensorsteuerung1", tr("Sensorsteuerung"), nullptr);

    QMenu* Einstellungen1 = MainMenu1->addMenu(tr("Einstellungen"));
    Einstellungen1->setObjectName(QStringLiteral("Einstellungen1"));
    Aktualisierungsintervall1 =
        item(Einstellungen1, "Aktualisierungsintervall1", tr("Aktualisierungsintervall"),
             &TForm1::Aktualisierungsintervall1Click);
    PortEinstellungen1 = item(Einstellungen1, "PortEinstellungen1", tr("Port Einstellungen"),
                              &TForm1::PortEinstellungen1Click);
    Sprachausgabe1 =
        item(Einstellungen1, "Sprachausgabe1", tr("Sprachausgabe"), &TForm1::Sprachausgabe1Click);
    Fernsteuerung1 =
        item(Einstellungen1, "Fernsteuerung1", tr("Fernsteuerung"), &TForm1::Fernsteuerung1Click);

    QMenu* Beenden1 = MainMenu1->addMenu(tr("Beenden"));
    Beenden1->setObjectName(QStringLiteral("Beenden1"));
    Anschlsselschen1 = item(Beenden1, "Anschlsselschen1", tr("Anschlüsse löschen"),
                            &TForm1::Anschlsselschen1Click);
    Anschlssebeibehalten1 = item(Beenden1, "Anschlssebeibehalten1", tr("Anschlüsse beibehalten"),
                                 &TForm1::Anschlssebeibehalten1Click);

    QMenu* Hilfe1 = MainMenu1->addMenu(tr("Hilfe"));
    Hilfe1->setObjectName(QStringLiteral("Hilfe1"));
    Info1 = item(Hilfe1, "Info1", tr("Info"), &TForm1::Info1Click);
}
