#pragma once

#include "settings_key.h"

#include <QStringList>
#include <QVariantMap>
#include <optional>

// What the program remembers, as values of the kinds their keys name (SettingsKeys). Built
// from what the settings file held at start and handed to each part to restore from; filled
// by the parts, in the order the file is to show them, when the program writes the file.
//
// Reading never fails: a value that is missing, or not of its key's kind (a flag that is
// neither "true" nor "false"), gives nothing, and the part it belongs to keeps what it has, its
// design default at start. A value written under a key's new name wins over one under its
// legacy name. A value with a comma outside quotes, which the INI reader takes for a list,
// reads as the text it was ("Mon,Wed,Fri") under a key's new name; under a legacy name, where
// earlier versions always quoted such a value, it reads as nothing.
class Settings {
public:
    // A value as the file holds it, and whether it stood under the key's legacy name (an
    // earlier version wrote it, with times and dates in its locale's formats).
    struct Found {
        QString text;
        bool legacy = false;
    };

    Settings() = default;
    // values: every key of the settings file with its value as QSettings read it.
    explicit Settings(QVariantMap values);

    std::optional<Found> find(const QString& name, const QString& legacyName = {}) const;
    std::optional<QString> text(const TextKey& key) const;
    // A flag as written, "true" or "false", or one not yet written.
    std::optional<bool> flag(const FlagKey& key) const;
    void setText(const TextKey& key, const QString& text);
    void setFlag(const FlagKey& key, bool flag);
    // A value kept as the file held it, for the keys a program carries through unread.
    void setValue(const QString& name, const QVariant& value);

    // Every key with its value.
    const QVariantMap& values() const { return m_values; }
    // Every key, in the order they were first set (for a file written from these values).
    const QStringList& keys() const { return m_order; }

    // A value's text: a list (a value with commas outside quotes) joined again.
    static QString textOf(const QVariant& value);

private:
    QVariantMap m_values;
    QStringList m_order;
};
