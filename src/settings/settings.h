#pragma once

#include "settings_key.h"

#include <QVariantMap>
#include <optional>

// What the program remembers, as values of the kinds their keys name (SettingsKeys). Built
// from what the settings file held at start and handed to each window to restore from; filled
// by the windows when the program writes the file.
//
// Reading never fails: a value that is missing, or not of its key's kind (a list, a flag that
// is neither "true" nor "false"), gives nothing, and the control it belongs to keeps what it
// shows, its design default at start.
class Settings {
public:
    Settings() = default;
    // values: every key of the settings file with its value as QSettings read it.
    explicit Settings(QVariantMap values);

    std::optional<QString> text(const TextKey& key) const;
    // A flag as QSettings writes it, "true" or "false", or one not yet written.
    std::optional<bool> flag(const FlagKey& key) const;
    void setText(const TextKey& key, const QString& text);
    void setFlag(const FlagKey& key, bool flag);

    // Every key with its value, for the settings file.
    const QVariantMap& values() const { return m_values; }

private:
    QVariantMap m_values;
};
