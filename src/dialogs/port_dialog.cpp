#include "port_dialog.h"

#include "credit_bar.h"
#include "event_boundary.h"
#include "port.h"
#include "services.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

constexpr int windowWidth = 215;
constexpr int windowHeight = 115;
// Beyond the text's own width: the edit's frame and margins.
constexpr int editPadding = 12;

} // namespace

TPort1::TPort1(Services& services, Port& port)
    : Form(QStringLiteral("Port1"), QStringLiteral("Port"))
    , m_port(port)
{
    auto* layout = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Ausgabe Port"), this);
    Edit1 = new QLineEdit(QStringLiteral("378"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Ausgabe Port"));
    // Narrow: room for about three hexadecimal digits, though any length is accepted.
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                         editPadding);
    Label1->setBuddy(Edit1);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 0, 1, Qt::AlignLeft);

    Button1 = new QPushButton(QStringLiteral("O.K."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    layout->addWidget(Button1, 1, 0, 1, 2, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, services.events.wrap([this] { Button1Click(); }));

    StatusBar1 = createCreditBar(this);
    layout->addWidget(StatusBar1, 2, 0, 1, 2);

    setFixedSize(windowWidth, windowHeight);
    Edit1->setFocus();
}

void TPort1::Button1Click()
{
    m_port.setPortAddress(u'$' + Edit1->text());
    close();
}
