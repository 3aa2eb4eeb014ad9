#include "info_window.h"

#include "event_boundary.h"
#include "gauge.h"
#include "services.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const char aboutText[] = "Velumat darf frei genutzt und weitergegeben werden.\n"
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
                         "Vielen Dank an alle, die Velumat getestet haben!";

} // namespace

TForm7::TForm7(Services& services)
    : Form(QStringLiteral("Form7"), QStringLiteral("Info"))
    , Timer1(
          services.timers, services.events, [this] { Timer1Timer(); }, true, 1000)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Velumat"), this);
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(32);
    title.setBold(true);
    title.setItalic(true);
    Label1->setFont(title);
    layout->addWidget(Label1);

    Memo1 = new QPlainTextEdit(QString::fromUtf8(aboutText), this);
    Memo1->setReadOnly(true);
    Memo1->setEnabled(false);
    layout->addWidget(Memo1, 1);

    Gauge1 = new Gauge(this);
    Gauge1->setFixedSize(481, 20);
    layout->addWidget(Gauge1, 0, Qt::AlignHCenter);

    setFixedSize(536, 348);
    services.events.run([this] { FormCreate(); });
}

void TForm7::FormCreate()
{
    Gauge1->setProgress(0);
}

void TForm7::Timer1Timer()
{
    Gauge1->setProgress(Gauge1->Progress() + 10);
    // While hidden, closing changes nothing.
    if (Gauge1->Progress() == Gauge::MaxValue && isVisible())
        close();
}
