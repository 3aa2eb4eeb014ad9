#include "port_dialog.h"

#include "control_settings.h"
#include "controller.h"
#include "credit_bar.h"
#include "event_boundary.h"
#include "platform_error.h"
#include "services.h"
#include "settings.h"
#include "settings_keys.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {

// Room for the list of found ports under the address edit.
constexpr int windowWidth = 460;
constexpr int windowHeight = 300;
// Beyond the text's own width: the edit's frame and margins.
constexpr int editPadding = 12;

} // namespace

TPort1::TPort1(Services& services, Controller& controller)
    : Form(QStringLiteral("Port1"), tr("Port"))
    , m_controller(controller)
{
    auto* layout = new QGridLayout(this);
    Label1 = new QLabel(tr("Ausgabe Port"), this);
    Edit1 = new QLineEdit(OutputAddress::defaultAddress().dialogText(), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(tr("Ausgabe Port"));
    // Narrow: room for about three hexadecimal digits, though any length is accepted.
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                         editPadding);
    Label1->setBuddy(Edit1);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit1, 0, 1, Qt::AlignLeft);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { showVerdict(); });

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(tr("Gefundene Ports"));
    // A long entry wraps instead of running off the right edge; the chosen entry's whole
    // reason and remedy also show in the line under the list.
    ListBox1->setWordWrap(true);
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setResizeMode(QListView::Adjust);
    layout->addWidget(ListBox1, 1, 0, 1, 2);
    connect(ListBox1, &QListWidget::currentRowChanged, this,
            services.events.wrap([this] { ListBox1Click(ListBox1->currentRow()); }));

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAccessibleName(tr("Prüfung der Adresse"));
    Label2->setWordWrap(true);
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Label2, 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    //: Button: looks for the machine's ports anew.
    Button2 = new QPushButton(tr("Suchen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, services.events.wrap([this] { Button2Click(); }));
    Button1 = new QPushButton(tr("O.K."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, services.events.wrap([this] { Button1Click(); }));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    layout->addLayout(buttons, 3, 0, 1, 2);

    StatusBar1 = createCreditBar(this);
    layout->addWidget(StatusBar1, 4, 0, 1, 2);

    setFixedSize(windowWidth, windowHeight);
    setTabOrder(Edit1, ListBox1);
    Edit1->setFocus();
}

void TPort1::Button1Click()
{
    try {
        m_controller.changeAddress(OutputAddress::fromDialogText(Edit1->text()));
    } catch (const PlatformError&) {
        // Why it is refused, and who holds it, shows under the edit too.
        showVerdict();
        throw;
    }
    close();
}

void TPort1::Button2Click()
{
    m_survey = m_controller.surveyPorts();
    // Filling the list must not count as a choice: the edit keeps what the user typed.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    for (const FoundPort& port : m_survey.ports) {
        //: In the address column: the simulated port takes every address.
        const QString address = port.isSimulated() ? tr("alle") : port.addressText();
        QString verdict = port.usable ? tr("beschreibbar") : tr("nicht beschreibbar");
        if (const QString count = port.countText(); !count.isEmpty())
            verdict += QStringLiteral(", ") + count;
        if (!port.heldBy.isEmpty())
            verdict = port.heldBy;
        auto* item = new QListWidgetItem(
            QStringLiteral("%1   %2   %3: %4").arg(address, port.name, port.device, verdict),
            ListBox1);
        item->setData(Qt::UserRole, port.addressText());
        item->setToolTip(port.remark);
    }
    if (!m_survey.noParallelPort.isEmpty()) {
        auto* item = new QListWidgetItem(m_survey.noParallelPort, ListBox1);
        item->setFlags(Qt::NoItemFlags);
        item->setToolTip(m_survey.noParallelPort);
    }
    ListBox1->setCurrentRow(-1);
    showVerdict();
}

void TPort1::restoreSettings(const Settings& remembered)
{
    restoreControl(remembered, SettingsKeys::portDialogText(), *Edit1);
}

void TPort1::saveSettings(Settings& settings) const
{
    rememberControl(settings, SettingsKeys::portDialogText(), *Edit1);
}

void TPort1::showAddress(const OutputAddress& address)
{
    Edit1->setText(address.dialogText());
}

void TPort1::FormActivate()
{
    Button2Click();
}

void TPort1::ListBox1Click(int row)
{
    const QListWidgetItem* item = ListBox1->item(row);
    if (!item)
        return;
    // The simulated port takes every address: choosing it leaves the edit as it is.
    const QString address = item->data(Qt::UserRole).toString();
    if (!address.isEmpty())
        Edit1->setText(address);
}

void TPort1::showVerdict()
{
    Label2->setText(
        m_controller.addressVerdict(OutputAddress::fromDialogText(Edit1->text()), m_survey));
}
