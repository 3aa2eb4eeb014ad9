/*
 * Builds a fixed-size form around one line edit and keeps its text equal to the switchboard's
 * interval text in both directions. Each change in the edit goes to the switchboard, and a change
 * there comes back through showText. The edit is filled before the signals are connected, so
 * opening the form changes nothing in the switchboard.
 */
#include "refresh_interval_dialog.h"

#include "credit_bar.h"
#include "event_boundary.h"
#include "services.h"
#include "switchboard.h"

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

TAktualisierung::TAktualisierung(Services& services, Switchboard& switchboard)
    : Form(QStringLiteral("Aktualisierung"), tr("Aktualisierung"))
    , m_switchboard(switchboard)
{
    auto* layout = new QVBoxLayout(this);
    GroupBox2 = new QGroupBox(tr("Einstellungen"), this);
    auto* groupLayout = new QVBoxLayout(GroupBox2);
    Label1 = new QLabel(tr("Aktualisierungsintervall"), GroupBox2);
    Edit1 = new QLineEdit(switchboard.refreshIntervalText(), GroupBox2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(tr("Aktualisierungsintervall"));
    Label1->setBuddy(Edit1);
    //: The unit of the interval: milliseconds.
    Label2 = new QLabel(tr("ms"), GroupBox2);
    auto* row = new QHBoxLayout;
    row->addWidget(Edit1);
    row->addWidget(Label2);
    groupLayout->addWidget(Label1);
    groupLayout->addLayout(row);
    layout->addWidget(GroupBox2);

    Button1 = new QPushButton(tr("O.K."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // In a QDialog, Enter in an edit presses an auto-default button; without this, Enter while
    // typing could confirm and close.
    Button1->setAutoDefault(false);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    // Qt does not support exceptions leaving a slot, so the handler, which can end with an error,
    // is connected through the wrapper.
    connect(Button1, &QPushButton::clicked, this, services.events.wrap([this] { Button1Click(); }));

    StatusBar1 = createCreditBar(this);
    layout->addWidget(StatusBar1);

    setFixedSize(windowWidth, windowHeight);
    Edit1->setFocus();
    connect(Edit1, &QLineEdit::textChanged, &switchboard, &Switchboard::setRefreshIntervalText);
    connect(&switchboard, &Switchboard::refreshIntervalTextChanged, this,
            &TAktualisierung::showText);
}

void TAktualisierung::Button1Click()
{
    // A text that is no number ends here with its error: the interval stays and the dialog
    // stays open.
    m_switchboard.confirmRefreshInterval();
    close();
}

// The comparison also ends the round trip: typed text comes back equal and stops here.
void TAktualisierung::showText(const QString& text)
{
    // Only a text that differs, so that typing keeps its place in the edit.
    if (Edit1->text() != text)
        Edit1->setText(text);
}
