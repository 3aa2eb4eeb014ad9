#include "refresh_interval_dialog.h"

#include "credit_bar.h"
#include "event_boundary.h"
#include "services.h"
#include "str_to_int.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int windowWidth = 295;
constexpr int windowHeight = 202;

} // namespace

TAktualisierung::TAktualisierung(Services& services, IntervalSetter setRefreshInterval)
    : Form(QStringLiteral("Aktualisierung"), QStringLiteral("Aktualisierung"))
    , m_setRefreshInterval(std::move(setRefreshInterval))
{
    auto* layout = new QVBoxLayout(this);
    GroupBox2 = new QGroupBox(QStringLiteral("Einstellungen"), this);
    auto* groupLayout = new QVBoxLayout(GroupBox2);
    Label1 = new QLabel(QStringLiteral("Aktualisierungsintervall"), GroupBox2);
    Edit1 = new QLineEdit(QStringLiteral("10"), GroupBox2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Aktualisierungsintervall"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(QStringLiteral("ms"), GroupBox2);
    auto* row = new QHBoxLayout;
    row->addWidget(Edit1);
    row->addWidget(Label2);
    groupLayout->addWidget(Label1);
    groupLayout->addLayout(row);
    layout->addWidget(GroupBox2);

    Button1 = new QPushButton(QStringLiteral("O.K."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, services.events.wrap([this] { Button1Click(); }));

    StatusBar1 = createCreditBar(this);
    layout->addWidget(StatusBar1);

    setFixedSize(windowWidth, windowHeight);
    Edit1->setFocus();
}

void TAktualisierung::Button1Click()
{
    // A text that is no number ends here: the interval stays and the dialog stays open.
    m_setRefreshInterval(quint32(StrToInt(Edit1->text())));
    close();
}
