/*
 * Copies values between controls and settings, with the key's type choosing the overload: text for
 * line edits, flags for check boxes. Only a missing value is skipped; a remembered false or empty
 * text is applied.
 */
#include "control_settings.h"

#include <QCheckBox>
#include <QLineEdit>

void restoreControl(const Settings& remembered, const TextKey& key, QLineEdit& edit)
{
    if (const std::optional<QString> value = remembered.text(key))
        edit.setText(*value);
}

void restoreControl(const Settings& remembered, const FlagKey& key, QCheckBox& box)
{
    if (const std::optional<bool> value = remembered.flag(key))
        box.setChecked(*value);
}

void rememberControl(Settings& settings, const TextKey& key, const QLineEdit& edit)
{
    settings.setText(key, edit.text());
}

void rememberControl(Settings& settings, const FlagKey& key, const QCheckBox& box)
{
    settings.setFlag(key, box.isChecked());
}
