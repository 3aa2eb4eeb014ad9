#pragma once

#include "settings.h"

class QCheckBox;
class QLineEdit;

// A window's own remembered controls: the remembered value goes into the control when there is
// one of the right kind (otherwise the control keeps what it shows), and the control's value is
// taken when the settings are written.
void restoreControl(const Settings& remembered, const TextKey& key, QLineEdit& edit);
void restoreControl(const Settings& remembered, const FlagKey& key, QCheckBox& box);
void rememberControl(Settings& settings, const TextKey& key, const QLineEdit& edit);
void rememberControl(Settings& settings, const FlagKey& key, const QCheckBox& box);
