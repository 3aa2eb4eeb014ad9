/*
 * Builds the remote-control form and moves values between its controls and a RemoteSettings:
 * setSettings fills the controls, enteredSettings reads them back. m_remembered is a separate
 * copy, set at construction, by restoreSettings and by a confirmed O.K.; saveSettings writes that
 * copy and not what the controls show. A problem found during a click is thrown as PlatformError
 * out of the handler, before the steps that would remember, apply or close.
 */
#include "remote_dialog.h"

#include "credit_bar.h"
#include "event_boundary.h"
#include "password_prompt.h"
#include "platform_error.h"
#include "prompts.h"
#include "services.h"
#include "settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

constexpr int windowWidth = 480;

QLineEdit* namedEdit(const char* name, const QString& accessibleName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessibleName);
    return edit;
}

QCheckBox* namedCheckBox(const char* name, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(text);
    return box;
}

// Auto-default is off so that, in a QDialog, Enter in one of the edits does not press a button
// such as "Wählen…".
QPushButton* namedButton(const char* name, const QString& text, const QString& accessibleName,
                         QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(accessibleName);
    button->setAutoDefault(false);
    return button;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TFernsteuerung::TFernsteuerung(Services& services, PasswordPrompt& passwordPrompt,
                               SettingsSetter applySettings)
    : Form(QStringLiteral("Fernsteuerung"), tr("Fernsteuerung"))
    , m_prompts(services.prompts)
    , m_passwordPrompt(passwordPrompt)
    , m_applySettings(std::move(applySettings))
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    // A row of the form: the label, the field and, for a file, the buttons beside it, so that
    // the two "Wählen…" buttons stand one above the other.
    const auto addRow = [layout, &row](QLabel* label, QWidget* field,
                                       std::initializer_list<QWidget*> buttons = {}) {
        layout->addWidget(label, row, 0);
        // The grid has four columns. A field without buttons spans columns 1 to 3; with buttons it
        // takes column 1 alone, and they follow in columns 2 and 3.
        layout->addWidget(field, row, 1, 1, buttons.size() == 0 ? 3 : 1);
        int column = 2;
        for (QWidget* button : buttons)
            layout->addWidget(button, row, column++);
        ++row;
    };
    // The reference to services is used only while the constructor runs. The wrapped handler keeps
    // just this and the member pointer, both by value, so it stays valid for later clicks.
    const auto onClick = [this, &services](QPushButton* button, void (TFernsteuerung::*click)()) {
        connect(button, &QPushButton::clicked, this,
                services.events.wrap([this, click] { (this->*click)(); }));
    };

    CheckBox1 = namedCheckBox("CheckBox1", tr("MQTT verwenden"), this);
    layout->addWidget(CheckBox1, row++, 0, 1, 4);

    Edit1 = namedEdit("Edit1", tr("Broker-Adresse"), this);
    Label1 = buddyLabel(tr("Broker"), Edit1, this);
    Edit2 = namedEdit("Edit2", tr("Port"), this);
    Label2 = buddyLabel(tr("Port"), Edit2, this);
    // addRow takes a single field widget, so the address, the port label and the port share one
    // container. Its layout makes them children of the container.
    auto* broker = new QWidget(this);
    auto* brokerRow = new QHBoxLayout(broker);
    brokerRow->setContentsMargins(0, 0, 0, 0);
    brokerRow->addWidget(Edit1, 1);
    brokerRow->addWidget(Label2);
    brokerRow->addWidget(Edit2);
    addRow(Label1, broker);

    CheckBox2 = namedCheckBox("CheckBox2", tr("TLS (verschlüsselt)"), this);
    layout->addWidget(CheckBox2, row++, 1, 1, 3);
    // This also fires when setSettings or a pasted address changes the box, so the suggested port
    // follows those too.
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { showStandardPort(); });

    Edit3 = namedEdit("Edit3", tr("Benutzername"), this);
    Label3 = buddyLabel(tr("Benutzer"), Edit3, this);
    addRow(Label3, Edit3);

    Edit4 = namedEdit("Edit4", tr("Passwortdatei"), this);
    Label4 = buddyLabel(tr("Passwortdatei"), Edit4, this);
    Button4 = namedButton("Button4", tr("Wählen…"), tr("Passwortdatei wählen"), this);
    Button2 = namedButton("Button2", tr("Anlegen…"), tr("Passwortdatei anlegen"), this);
    addRow(Label4, Edit4, {Button4, Button2});
    onClick(Button4, &TFernsteuerung::Button4Click);
    onClick(Button2, &TFernsteuerung::Button2Click);

    Edit5 = namedEdit("Edit5", tr("CA-Datei für TLS"), this);
    Label5 = buddyLabel(tr("CA-Datei"), Edit5, this);
    Button3 = namedButton("Button3", tr("Wählen…"), tr("CA-Datei wählen"), this);
    addRow(Label5, Edit5, {Button3});
    onClick(Button3, &TFernsteuerung::Button3Click);

    Edit6 = namedEdit("Edit6", tr("Knotenname"), this);
    Label6 = buddyLabel(tr("Knotenname"), Edit6, this);
    addRow(Label6, Edit6);

    CheckBox3 = namedCheckBox("CheckBox3", tr("Home Assistant Erkennung"), this);
    // Checked before m_remembered is first read below, so discovery counts as on until something
    // else is restored or confirmed.
    CheckBox3->setChecked(true);
    layout->addWidget(CheckBox3, row++, 1, 1, 3);

    Label7 = new QLabel(tr("Status"), this);
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAccessibleName(tr("Verbindungsstatus"));
    Label8->setWordWrap(true);
    Label8->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label7->setBuddy(Label8);
    addRow(Label7, Label8);

    Button1 = namedButton("Button1", tr("O.K."), tr("O.K."), this);
    layout->addWidget(Button1, row++, 0, 1, 4, Qt::AlignHCenter);
    onClick(Button1, &TFernsteuerung::Button1Click);

    StatusBar1 = createCreditBar(this);
    layout->addWidget(StatusBar1, row++, 0, 1, 4);

    // The box starts unchecked and has sent no toggled signal yet, so the first placeholder is set
    // by hand.
    showStandardPort();
    resize(windowWidth, sizeHint().height());
    CheckBox1->setFocus();
    // Edit2 is still empty, which stands for the standard port, so there is a value to
    // dereference.
    m_remembered = *enteredSettings();
}

// Leaves m_remembered alone: settings shown this way are not saved unless O.K. confirms them or
// restoreSettings takes them over.
void TFernsteuerung::setSettings(const RemoteSettings& settings)
{
    CheckBox1->setChecked(settings.enabled);
    Edit1->setText(settings.host);
    Edit2->setText(settings.portText());
    CheckBox2->setChecked(settings.tls);
    Edit3->setText(settings.user);
    Edit4->setText(settings.passwordFile);
    Edit5->setText(settings.caFile);
    Edit6->setText(settings.node);
    CheckBox3->setChecked(settings.discovery);
}

// Only the port text can make this return nothing. Other problems, such as those problem()
// reports, are left to the caller, and the result is tidied, so it can differ from the text in the
// controls.
std::optional<RemoteSettings> TFernsteuerung::enteredSettings() const
{
    const std::optional<int> port = RemoteSettings::portFromText(Edit2->text());
    if (!port)
        return std::nullopt;
    RemoteSettings settings;
    settings.enabled = CheckBox1->isChecked();
    settings.host = Edit1->text();
    settings.port = *port;
    settings.tls = CheckBox2->isChecked();
    settings.user = Edit3->text();
    settings.passwordFile = Edit4->text();
    settings.caFile = Edit5->text();
    settings.node = Edit6->text();
    settings.discovery = CheckBox3->isChecked();
    return settings.tidied();
}

void TFernsteuerung::showStatus(const QString& text)
{
    Label8->setText(text);
    // A long status wraps to several lines: the window grows to show all of them rather than
    // cut off the last, which tells when the next attempt comes.
    layout()->activate();
    // The window only grows: a shorter status later leaves the size as it is. heightForWidth gives
    // -1 when the layout's height does not depend on its width, and then nothing is resized.
    if (const int needed = heightForWidth(width()); needed > height())
        resize(width(), needed);
}

// The address is read completely before any control changes, so a faulty one leaves the form as
// typed. TLS is set either way, but an address without a user keeps the name already in Edit3.
void TFernsteuerung::takeBrokerUrl()
{
    RemoteSettings address;
    if (const QString problem = address.takeUrl(Edit1->text().trimmed()); !problem.isEmpty())
        throw PlatformError(problem);
    Edit1->setText(address.host);
    Edit2->setText(address.portText());
    CheckBox2->setChecked(address.tls);
    if (!address.user.isEmpty())
        Edit3->setText(address.user);
}

// The pasted address must be split up first, because enteredSettings reads the fields it fills.
// The checks come before m_remembered changes, so a refused click leaves the remembered settings
// as they were.
void TFernsteuerung::Button1Click()
{
    // A broker address pasted as on the command line is read as the address it is.
    if (RemoteSettings::isUrl(Edit1->text()))
        takeBrokerUrl();
    const std::optional<RemoteSettings> chosen = enteredSettings();
    if (!chosen)
        throw PlatformError(RemoteSettings::portTextError(Edit2->text()));
    // Switched off, the settings are kept as they are, to be used when switched on again.
    if (chosen->enabled) {
        if (const QString problem = chosen->problem(); !problem.isEmpty())
            throw PlatformError(problem);
    }
    // Set before the call, so that a save made from within applySettings already writes the new
    // values.
    m_remembered = *chosen;
    m_applySettings(*chosen);
    close();
}

// Cancelling the file name or the password ends the click with nothing written. The path goes into
// Edit4 only once the file has been created, and it is remembered only after O.K.
void TFernsteuerung::Button2Click()
{
    QString path = Edit4->text();
    if (path.isEmpty()) {
        const std::optional<QString> chosen =
            m_prompts.saveFileName(tr("Alle Dateien (*)"), Controller::proposedPasswordFile());
        if (!chosen || chosen->isEmpty())
            return;
        path = *chosen;
    }
    const std::optional<QString> password = m_passwordPrompt.askPassword();
    if (!password)
        return;
    if (const QString error = Controller::createPasswordFile(path, *password); !error.isEmpty())
        throw PlatformError(error);
    Edit4->setText(path);
}

void TFernsteuerung::Button3Click()
{
    chooseFile(*Edit5);
}

void TFernsteuerung::Button4Click()
{
    chooseFile(*Edit4);
}

// A cancelled or empty choice keeps the text the edit had.
void TFernsteuerung::chooseFile(QLineEdit& edit)
{
    const std::optional<QString> chosen = m_prompts.openFileName(edit.text());
    if (chosen && !chosen->isEmpty())
        edit.setText(*chosen);
}

void TFernsteuerung::restoreSettings(const Settings& remembered)
{
    // What the controls show (the defaults the program filled in) stands for what is missing or
    // unreadable; a port that is no number was not written by this program and gives the
    // standard port.
    setSettings(RemoteSettings::read(remembered, enteredSettings().value_or(RemoteSettings())));
    // Read back from the controls, so the remembered copy is in the same tidied form that O.K.
    // would give. The dereference relies on setSettings having put a readable port into Edit2.
    m_remembered = *enteredSettings();
}

void TFernsteuerung::saveSettings(Settings& settings) const
{
    m_remembered.write(settings);
}

// A placeholder shows only while the edit is empty, so a typed port stays when TLS is switched.
void TFernsteuerung::showStandardPort()
{
    Edit2->setPlaceholderText(QString::number(CheckBox2->isChecked() ? RemoteSettings::tlsPort
                                                                     : RemoteSettings::plainPort));
}
