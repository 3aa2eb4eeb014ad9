/*
 * Builds a small window whose check box decides whether PlayCue passes a cue on to the sound
 * output. The box itself holds the switch: PlayCue reads it, and restoreSettings and saveSettings
 * exchange it with the settings under one shared key.
 */
#include "sound_window.h"

#include "control_settings.h"
#include "event_boundary.h"
#include "services.h"
#include "settings.h"
#include "settings_keys.h"
#include "sound_output.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int windowWidth = 274;
constexpr int windowHeight = 205;

} // namespace

TSound::TSound(Services& services)
    : Form(QStringLiteral("Sound"), tr("Sprachausgabe"))
    , m_sound(services.sound)
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/sound.png")));
    auto* layout = new QVBoxLayout(this);
    // "Akkustische" with its double k is kept as users see it.
    GroupBox1 = new QGroupBox(tr("Akkustische Hinweise und Bestätigungen"), this);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    CheckBox1 = new QCheckBox(tr("einschalten"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Sound is on from construction; restoreSettings can change that afterwards.
    CheckBox1->setChecked(true);
    groupLayout->addWidget(CheckBox1);
    groupLayout->addStretch();
    Button1 = new QPushButton(tr("O.K."), GroupBox1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    groupLayout->addWidget(Button1, 0, Qt::AlignHCenter);
    layout->addWidget(GroupBox1);
    // With the window as context, the connection ends with it, so the lambda can't run on a
    // destroyed window.
    connect(Button1, &QPushButton::clicked, this, services.events.wrap([this] { Button1Click(); }));
    resize(windowWidth, windowHeight);
}

void TSound::PlayCue(const QString& cue)
{
    // Read anew for each cue: clearing the box holds back later cues but doesn't stop one already
    // started.
    if (CheckBox1->isChecked())
        m_sound.play(cue);
}

void TSound::Button1Click()
{
    close();
}

void TSound::restoreSettings(const Settings& remembered)
{
    restoreControl(remembered, SettingsKeys::soundEnabled(), *CheckBox1);
}

void TSound::saveSettings(Settings& settings) const
{
    rememberControl(settings, SettingsKeys::soundEnabled(), *CheckBox1);
}
