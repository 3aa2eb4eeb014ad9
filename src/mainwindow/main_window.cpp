#include "main_window.h"

#include "clock.h"
#include "credit_bar.h"
#include "event_boundary.h"
#include "led_button.h"
#include "main_window_links.h"
#include "pack_outputs.h"
#include "port.h"
#include "prompts.h"
#include "services.h"
#include "str_to_int.h"
#include "timer_engine.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The clock label changes a few milliseconds after the system clock's second does.
constexpr int clockPhaseMs = 10;

QWidget* separator(QToolBar* bar, const QString& name, int width)
{
    auto* gap = new QWidget(bar);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    bar->addWidget(gap);
    return gap;
}

} // namespace

TForm1::TForm1(Services& services, Port& port, MainWindowLinks& links)
    : Timer1(
          services.timers, services.events, [this] { Timer1Timer(); }, true, 10)
    , Time(
          services.timers, services.events, [this] { TimeTimer(); }, true, 1000)
    , m_services(services)
    , m_port(port)
    , m_links(links)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Steuerungssoftware"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/velumat-32.png")));
    buildControls();
    buildMenu();
    resize(468, 363);
    Time.alignTo(services.clock, clockPhaseMs);
    services.events.run([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* grid = new QGridLayout(central);

    GroupBox1 = new QGroupBox(QStringLiteral("Ausgänge"), central);
    auto* outputsLayout = new QVBoxLayout(GroupBox1);
    std::array<QCheckBox**, 8> indicators = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,
                                             &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
    for (int n = 1; n <= 8; ++n) {
        auto* box = new QCheckBox(QStringLiteral("Anschluss %1").arg(n), GroupBox1);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(n));
        // The outputs change only through the LED buttons and "Alle an"/"Alle aus".
        box->setEnabled(false);
        outputsLayout->addWidget(box);
        *indicators[n - 1] = box;
    }
    outputsLayout->addStretch();

    GroupBox5 = new QGroupBox(QStringLiteral("Zeit, Datum"), central);
    auto* clockLayout = new QHBoxLayout(GroupBox5);
    QFont bold = font();
    bold.setBold(true);
    Label3 = new QLabel(QStringLiteral("00:00:00"), GroupBox5);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(bold);
    Label4 = new QLabel(QStringLiteral("00.00.00"), GroupBox5);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(bold);
    clockLayout->addWidget(Label3);
    clockLayout->addSpacing(40);
    clockLayout->addWidget(Label4);
    clockLayout->addStretch();

    GroupBox3 = new QGroupBox(QStringLiteral("Steuerung"), central);
    auto* controlLayout = new QVBoxLayout(GroupBox3);
    Label1 = new QLabel(QStringLiteral("   1         2        3        4         5        6       "
                                       " 7         8"),
                        GroupBox3);
    Label1->setObjectName(QStringLiteral("Label1"));
    controlLayout->addWidget(Label1);

    ToolBar1 = new QToolBar(GroupBox3);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setMovable(false);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { border: 1px solid palette(mid); }"));
    std::array<LedButton**, 8> leds = {&ToolButton2,  &ToolButton4,  &ToolButton6,  &ToolButton8,
                                       &ToolButton10, &ToolButton12, &ToolButton14, &ToolButton16};
    std::array<QWidget**, 9> gaps = {&ToolButton1,  &ToolButton3,  &ToolButton5,
                                     &ToolButton7,  &ToolButton9,  &ToolButton11,
                                     &ToolButton13, &ToolButton15, &ToolButton17};
    std::array<void (TForm1::*)(), 8> toggles = {
        &TForm1::ToolButton2Click,  &TForm1::ToolButton4Click,  &TForm1::ToolButton6Click,
        &TForm1::ToolButton8Click,  &TForm1::ToolButton10Click, &TForm1::ToolButton12Click,
        &TForm1::ToolButton14Click, &TForm1::ToolButton16Click};
    *gaps[0] = separator(ToolBar1, QStringLiteral("ToolButton1"), 17);
    for (int n = 1; n <= 8; ++n) {
        auto* led = new LedButton(ImageList1, n - 1, ToolBar1);
        led->setObjectName(QStringLiteral("ToolButton%1").arg(2 * n));
        led->setAccessibleName(QStringLiteral("Anschluss %1").arg(n));
        led->setToolTip(QStringLiteral("Anschluss %1").arg(n));
        ToolBar1->addWidget(led);
        const auto handler = toggles[n - 1];
        connect(led, &QToolButton::clicked, this,
                m_services.events.wrap([this, handler] { (this->*handler)(); }));
        *leds[n - 1] = led;
        *gaps[n] =
            separator(ToolBar1, QStringLiteral("ToolButton%1").arg(2 * n + 1), n < 8 ? 8 : 16);
        m_outputs[n - 1] =
            OutputRow{*indicators[n - 1], led, QStringLiteral("Sounds\\A%1Start.wav").arg(n),
                      QStringLiteral("Sounds\\A%1Ende.wav").arg(n)};
    }
    // Room for every button: a squeezed tool bar would hide the last LEDs behind its
    // overflow arrow.
    ToolBar1->setMinimumWidth(ToolBar1->sizeHint().width());
    controlLayout->addWidget(ToolBar1);

    auto* buttons = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("Alle an"), GroupBox3);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Alle aus"), GroupBox3);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button1);
    controlLayout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this,
            m_services.events.wrap([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this,
            m_services.events.wrap([this] { Button2Click(); }));

    GroupBox4 = new QGroupBox(QStringLiteral("Steuerungsart"), central);
    auto* modeLayout = new QVBoxLayout(GroupBox4);
    CheckBox9 = new QCheckBox(QStringLiteral("Automatischesteuerung"), GroupBox4);
    CheckBox9->setObjectName(QStringLiteral("CheckBox9"));
    CheckBox10 = new QCheckBox(QStringLiteral("Zeitsteuerung"), GroupBox4);
    CheckBox10->setObjectName(QStringLiteral("CheckBox10"));
    CheckBox11 = new QCheckBox(QStringLiteral("Sensorsteuerung"), GroupBox4);
    CheckBox11->setObjectName(QStringLiteral("CheckBox11"));
    modeLayout->addWidget(CheckBox9);
    modeLayout->addWidget(CheckBox10);
    modeLayout->addWidget(CheckBox11);
    // A change of the checked flag runs the click handler, whether by the user or by code.
    connect(CheckBox9, &QCheckBox::toggled, this,
            m_services.events.wrap([this] { CheckBox9Click(); }));
    connect(CheckBox10, &QCheckBox::toggled, this,
            m_services.events.wrap([this] { CheckBox10Click(); }));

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

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, CheckBox9);
    setTabOrder(CheckBox9, CheckBox10);
    setTabOrder(CheckBox10, CheckBox11);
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

    QMenu* Anschlsse1 = MainMenu1->addMenu(QStringLiteral("Anschlüsse"));
    Anschlsse1->setObjectName(QStringLiteral("Anschlsse1"));
    Allean1 = item(Anschlsse1, "Allean1", QStringLiteral("Alle an"), &TForm1::Allean1Click);
    Alleaus1 = item(Anschlsse1, "Alleaus1", QStringLiteral("Alle aus"), &TForm1::Alleaus1Click);

    QMenu* Extras1 = MainMenu1->addMenu(QStringLiteral("Ablauf"));
    Extras1->setObjectName(QStringLiteral("Extras1"));
    Automatisierung1 = item(Extras1, "Automatisierung1", QStringLiteral("Automatisierung"),
                            &TForm1::Automatisierung1Click);
    Zeitschalter1 =
        item(Extras1, "Zeitschalter1", QStringLiteral("Zeitschalter"), &TForm1::Zeitschalter1Click);
    Sensorsteuerung1 =
        item(Extras1, "Sensorsteuerung1", QStringLiteral("Sensorsteuerung"), nullptr);

    QMenu* Einstellungen1 = MainMenu1->addMenu(QStringLiteral("Einstellungen"));
    Einstellungen1->setObjectName(QStringLiteral("Einstellungen1"));
    Aktualisierungsintervall1 =
        item(Einstellungen1, "Aktualisierungsintervall1",
             QStringLiteral("Aktualisierungsintervall"), &TForm1::Aktualisierungsintervall1Click);
    PortEinstellungen1 =
        item(Einstellungen1, "PortEinstellungen1", QStringLiteral("Port Einstellungen"),
             &TForm1::PortEinstellungen1Click);
    Sprachausgabe1 = item(Einstellungen1, "Sprachausgabe1", QStringLiteral("Sprachausgabe"),
                          &TForm1::Sprachausgabe1Click);

    QMenu* Beenden1 = MainMenu1->addMenu(QStringLiteral("Beenden"));
    Beenden1->setObjectName(QStringLiteral("Beenden1"));
    Anschlsselschen1 = item(Beenden1, "Anschlsselschen1", QStringLiteral("Anschlüsse löschen"),
                            &TForm1::Anschlsselschen1Click);
    Anschlssebeibehalten1 =
        item(Beenden1, "Anschlssebeibehalten1", QStringLiteral("Anschlüsse beibehalten"),
             &TForm1::Anschlssebeibehalten1Click);

    QMenu* Hilfe1 = MainMenu1->addMenu(QStringLiteral("Hilfe"));
    Hilfe1->setObjectName(QStringLiteral("Hilfe1"));
    Info1 = item(Hilfe1, "Info1", QStringLiteral("Info"), &TForm1::Info1Click);
}

void TForm1::FormCreate()
{
    m_port.setPortAddress(QStringLiteral("$378"));
    m_port.ClearPort(m_port.portNumber());
}

QString TForm1::clockLabelText() const
{
    return Label3->text();
}

QString TForm1::dateLabelText() const
{
    return Label4->text();
}

quint8 TForm1::packedOutputs() const
{
    return PackOutputs(CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked(),
                       CheckBox4->isChecked(), CheckBox5->isChecked(), CheckBox6->isChecked(),
                       CheckBox7->isChecked(), CheckBox8->isChecked());
}

void TForm1::Timer1Timer()
{
    const quint8 outputs = packedOutputs();
    m_port.WritePort(m_port.portNumber(), outputs);
    // After the write: a new interval takes effect from the next tick, and a text that is no
    // number loses nothing but the interval change.
    Timer1.setInterval(quint32(StrToInt(m_links.refreshIntervalText())));
}

void TForm1::TimeTimer()
{
    // One reading for both labels: two could straddle midnight and show a moment a whole day
    // ahead (23:59:59 with the next day's date), which the time switch would take as a
    // clock step.
    const QLocale locale = m_services.clock.locale();
    const QDateTime now = m_services.clock.now();
    Label3->setText(longTimeText(locale, now.time()));
    const QString date = shortDateText(locale, now.date());
    if (date != Label4->text()) {
        Label4->setText(date);
        m_links.dateLabelChanged();
    }
}

void TForm1::clickLedButton(int output)
{
    toggle(output);
}

void TForm1::toggle(int output)
{
    const OutputRow& row = m_outputs.at(output - 1);
    if (row.indicator->isChecked()) {
        m_links.PlayCue(row.endCue);
        row.led->setImageIndex(ImageList::unlit);
        row.indicator->setChecked(false);
    } else {
        m_links.PlayCue(row.startCue);
        row.led->setImageIndex(ImageList::lit);
        row.indicator->setChecked(true);
    }
}

void TForm1::ToolButton2Click()
{
    toggle(1);
}
void TForm1::ToolButton4Click()
{
    toggle(2);
}
void TForm1::ToolButton6Click()
{
    toggle(3);
}
void TForm1::ToolButton8Click()
{
    toggle(4);
}
void TForm1::ToolButton10Click()
{
    toggle(5);
}
void TForm1::ToolButton12Click()
{
    toggle(6);
}
void TForm1::ToolButton14Click()
{
    toggle(7);
}
void TForm1::ToolButton16Click()
{
    toggle(8);
}

void TForm1::setAllOutputs(bool on)
{
    for (const OutputRow& row : m_outputs)
        row.indicator->setChecked(on);
    for (const OutputRow& row : m_outputs)
        row.led->setImageIndex(on ? ImageList::lit : ImageList::unlit);
}

void TForm1::Button1Click()
{
    // The port is cleared first: a bad address leaves the outputs as they are.
    m_port.ClearPort(m_port.portNumber());
    setAllOutputs(false);
}

void TForm1::Button2Click()
{
    setAllOutputs(true);
    const quint8 outputs = packedOutputs();
    m_port.WritePort(m_port.portNumber(), outputs);
}

void TForm1::CheckBox9Click()
{
    if (CheckBox9->isChecked()) {
        m_links.PlayCue(QStringLiteral("Sounds\\AutoStart.wav"));
        m_links.startAutomaticControl();
    } else {
        m_links.PlayCue(QStringLiteral("Sounds\\AutoStop.wav"));
        m_links.stopAutomaticControl();
    }
}

void TForm1::CheckBox10Click()
{
    if (CheckBox10->isChecked()) {
        m_links.PlayCue(QStringLiteral("Sounds\\ZeitStart.wav"));
        m_links.startTimeControl();
    } else {
        m_links.PlayCue(QStringLiteral("Sounds\\Zeitstop.wav"));
        m_links.stopTimeControl();
    }
}

void TForm1::Allean1Click()
{
    Button2->click();
}

void TForm1::Alleaus1Click()
{
    Button1->click();
}

void TForm1::Automatisierung1Click()
{
    m_links.showModal(SecondaryWindow::Auto);
}

void TForm1::Zeitschalter1Click()
{
    m_links.showModal(SecondaryWindow::Time1);
}

void TForm1::Aktualisierungsintervall1Click()
{
    m_links.showModal(SecondaryWindow::Aktualisierung);
}

void TForm1::PortEinstellungen1Click()
{
    m_links.showModal(SecondaryWindow::Port1);
}

void TForm1::Sprachausgabe1Click()
{
    m_links.showModal(SecondaryWindow::Sound);
}

void TForm1::Info1Click()
{
    m_links.showModal(SecondaryWindow::Form7);
    m_links.resetInfoProgress();
}

bool TForm1::confirmExit()
{
    // Only "&Nein" (or Escape) stays; "&Ja" and closing the box both continue.
    return m_services.prompts.confirm(QStringLiteral("Informationen"),
                                      QStringLiteral("Wollwn Sie fortfahren?")) != Answer::No;
}

void TForm1::Anschlssebeibehalten1Click()
{
    m_links.PlayCue(QStringLiteral("Sounds\\Achtung2.wav"));
    if (confirmExit())
        close();
}

void TForm1::Anschlsselschen1Click()
{
    m_links.PlayCue(QStringLiteral("Sounds\\Achtung.wav"));
    if (!confirmExit())
        return;
    m_port.ClearPort(m_port.portNumber());
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program: no tick may run, and so no write may happen,
    // after this.
    m_services.timers.shutdown();
    event->accept();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        Button1->setFocus();
    }
}
