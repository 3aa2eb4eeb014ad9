#pragma once

#include "led_button.h"
#include "main_window.h"

#include <QCheckBox>
#include <QString>

// The eight LED images and indicators at a glance: "leds 81234568 on x------x".
inline QString outputs(const TForm1& form)
{
    QString leds;
    QString on;
    for (int n = 1; n <= 8; ++n) {
        leds += QString::number(form.ledButton(n)->imageIndex());
        on += form.indicator(n)->isChecked() ? u'x' : u'-';
    }
    return QStringLiteral("leds %1 on %2").arg(leds, on);
}
