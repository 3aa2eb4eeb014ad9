/*
 * Builds a small frameless window with a title, a read-only text and a progress bar, and closes it
 * once the bar is full. The constructor makes the widgets and then has FormCreate empty the bar.
 * From then on Timer1Timer moves the bar forward and checks whether to close, while resetProgress
 * sets it back to zero. The bar's own value is the only record of how far a showing has come.
 */
#include "info_window.h"

#include "event_boundary.h"
#include "gauge.h"
#include "services.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Translated when the window is made, not here: no translator exists yet at start-up.
const char aboutText[] =
    QT_TRANSLATE_NOOP("TForm7", "Velumat darf frei genutzt und weitergegeben werden.\n"
                                "Die Nutzung geschieht auf eigene Verantwortung: Wer Lasten\n"
                                "an die Druckerschnittstelle anschließt, sorgt selbst für eine\n"
                                "sichere Trennung von Netzspannung und Rechner.\n"
                                "\n"
                                "Über Anregungen, Verbesserungsvorschläge und Fehlerberichte\n"
                                "freuen wir uns sehr.\n"
                                "\n"
                                "Kontakt:\n"
                                "Velumat-Entwicklung\n"
                                "E-Mail: kontakt@velumat.invalid\n"
                                "\n"
                                "Vielen Dank an alle, die Velumat getestet haben!");

constexpr int windowWidth = 536;
constexpr int windowHeight = 348;
constexpr int titlePixelSize = 32;
constexpr int gaugeWidth = 481;
constexpr int gaugeHeight = 20;

// The palette with the disabled text and background colours in every state.
QPalette greyed(QPalette palette)
{
    // Only the enabled groups are overwritten, each from the Disabled group, so the widget looks
    // disabled while it still takes focus and selection.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
            palette.setColor(group, role, palette.color(QPalette::Disabled, role));
    }
    return palette;
}

} // namespace

TForm7::TForm7(Services& services)
    : Form(QStringLiteral("Form7"), tr("Info"))
    , Timer1(
          services.timers, services.events, [this] { Timer1Timer(); }, true, 1000)
{
    // Without a frame there is no title bar and no close button on it; the timer ends the showing.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Velumat"), this);
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(titlePixelSize);
    title.setBold(true);
    title.setItalic(true);
    Label1->setFont(title);
    layout->addWidget(Label1);

    // tr() looks the text up under this class's name, so the context given to QT_TRANSLATE_NOOP
    // above has to stay "TForm7".
    Memo1 = new QPlainTextEdit(tr(aboutText), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Read-only rather than disabled: a screen reader reaches and reads only text that can
    // take the focus. It keeps the greyed look of a disabled memo.
    Memo1->setReadOnly(true);
    // Set after setReadOnly, which chooses interaction flags itself and would otherwise override
    // these; keyboard selection is wanted as well as the mouse.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setAccessibleName(tr("Info"));
    Memo1->setPalette(greyed(Memo1->palette()));
    // The stretch of 1 gives the text all height that the title and the bar leave over.
    layout->addWidget(Memo1, 1);

    Gauge1 = new Gauge(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setAccessibleName(tr("Fortschritt"));
    Gauge1->setFixedSize(gaugeWidth, gaugeHeight);
    layout->addWidget(Gauge1, 0, Qt::AlignHCenter);

    setFixedSize(windowWidth, windowHeight);
    // Comes last because FormCreate uses Gauge1, which has to exist by then.
    services.events.run([this] { FormCreate(); });
}

void TForm7::FormCreate()
{
    Gauge1->setProgress(0);
}

void TForm7::Timer1Timer()
{
    // From an empty bar the tenth tick fills it. Ticks while hidden count too, so a showing that
    // starts with a partly filled bar closes after fewer.
    Gauge1->setProgress(Gauge1->Progress() + 10);
    // While hidden, closing changes nothing.
    if (Gauge1->Progress() == Gauge::MaxValue && isVisible())
        close();
}

void TForm7::resetProgress()
{
    Gauge1->setProgress(0);
}
