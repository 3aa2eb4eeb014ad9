#include "main_window.h"

#include "clock.h"
#include "controller.h"
#include "eliding_label.h"
#include "engine.h"
#include "event_boundary.h"
#include "fit_label_to_texts.h"
#include "led_button.h"
#include "main_window_links.h"
#include "opaque_label.h"
#include "services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

TForm1::TForm1(Services& services, Controller& controller, MainWindowLinks& links)
    : m_services(services)
    , m_engine(controller.engine())
    , m_links(links)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Steuerungssoftware"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/velumat-32.png")));
    build();
    followEngine();
    services.events.run([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::fitClockLabels(const QLocale& locale)
{
    // The clock label changes every second: at a fixed size that repaints the label alone,
    // where a label sized to its text would lay out the whole window again.
    m_clockLabelsLocale = locale;
    fitLabelToTexts(*Label3, longTimeShapes(locale), locale);
    fitLabelToTexts(*Label4, shortDateShapes(locale), locale);
}

void TForm1::followEngine()
{
    // Whatever switched an output or a mode, the controls show it.
    connect(&m_engine.outputs, &Outputs::changed, this, &TForm1::showOutput);
    connect(&m_engine.outputs, &Outputs::allSet, this, &TForm1::showAllLeds);
    connect(&m_engine.switchboard, &Switchboard::automaticControlChanged, CheckBox9,
            &QCheckBox::setChecked);
    connect(&m_engine.switchboard, &Switchboard::timeControlChanged, CheckBox10,
            &QCheckBox::setChecked);
    const ClockFace& face = m_engine.clockFace;
    // The labels' size follows the regional settings before a text in them is shown.
    connect(&face, &ClockFace::localeChanged, this, &TForm1::fitClockLabels);
    connect(&face, &ClockFace::timeChanged, Label3, &QLabel::setText);
    connect(&face, &ClockFace::dateChanged, Label4, &QLabel::setText);
    connect(&m_engine.switchboard, &Switchboard::boardStateChanged, this, &TForm1::showBoardState);
}

void TForm1::FormCreate()
{
    m_controller.start();
}

void TForm1::showRemoteStatus(const QString& text)
{
    Label5->setText(text.isEmpty() ? QString() : QStringLiteral("MQTT: ") + text);
    Label5->setVisible(!text.isEmpty());
}

void TForm1::showBoardState(const QString& board, const std::optional<QString>& fault)
{
    if (fault)
        Label6->setText(*fault);
    else if (!board.isEmpty() && !Label6->isHidden())
        Label6->setText(tr("%1 wieder in Ordnung (seit %2)").arg(board, Label3->text()));
    else
        Label6->setText(QString());
    Label6->setVisible(!Label6->text().isEmpty());
}

void TForm1::showOutput(int output, bool on)
{
    // One output: its LED first, then its indicator. All of them at once: every indicator
    // first, then every LED (showAllLeds()).
    const OutputRow& row = m_outputs.at(output - 1);
    if (!m_engine.outputs.isSettingAll())
        row.led->setImageIndex(on ? ImageList::lit : ImageList::unlit);
    row.indicator->setChecked(on);
}

void TForm1::showAllLeds(bool on)
{
    // Every LED, also those whose output was already so: they all show the same image then.
    for (const OutputRow& row : m_outputs)
        row.led->setImageIndex(on ? ImageList::lit : ImageList::unlit);
}

void TForm1::ToolButton2Click()
{
    m_engine.switchboard.toggle(1);
}
void TForm1::ToolButton4Click()
{
    m_engine.switchboard.toggle(2);
}
void TForm1::ToolButton6Click()
{
    m_engine.switchboard.toggle(3);
}
void TForm1::ToolButton8Click()
{
    m_engine.switchboard.toggle(4);
}
void TForm1::ToolButton10Click()
{
    m_engine.switchboard.toggle(5);
}
void TForm1::ToolButton12Click()
{
    m_engine.switchboard.toggle(6);
}
void TForm1::ToolButton14Click()
{
    m_engine.switchboard.toggle(7);
}
void TForm1::ToolButton16Click()
{
    m_engine.switchboard.toggle(8);
}

void TForm1::Button1Click()
{
    m_engine.switchboard.allOff();
}

void TForm1::Button2Click()
{
    m_engine.switchboard.allOn();
}

void TForm1::CheckBox9Click()
{
    m_engine.switchboard.setAutomaticControl(CheckBox9->isChecked());
}

void TForm1::CheckBox10Click()
{
    m_engine.switchboard.setTimeControl(CheckBox10->isChecked());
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

void TForm1::Fernsteuerung1Click()
{
    m_links.showModal(SecondaryWindow::Fernsteuerung);
}

void TForm1::Info1Click()
{
    m_links.showModal(SecondaryWindow::Form7);
    m_links.resetInfoProgress();
}

void TForm1::Anschlssebeibehalten1Click()
{
    if (m_engine.switchboard.confirmExit(ExitChoice::KeepOutputs))
        close();
}

void TForm1::Anschlsselschen1Click()
{
    if (m_engine.switchboard.confirmExit(ExitChoice::ClearOutputs))
        close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program: the engine runs no tick after this.
    m_links.programEnding();
    event->accept();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The labels' fonts follow the window's, and the style draws their frames and margins.
    if (m_clockLabelsLocale &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        fitClockLabels(*m_clockLabelsLocale);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        Button1->setFocus();
    }
}
