#pragma once

#include <QString>

// The name of one value in the settings file, "Section/Key", typed by what the value is: a
// TextKey names a text, a FlagKey a flag ("true" or "false"). A flag can thus be neither read as
// text nor written under a text's key. Where earlier versions kept the value under another name
// (the window's control: "Port1/PortAddress"), that name is the key's legacy name: a file of an
// earlier version still reads, and the new name wins where both stand.
template <class Value> class SettingsKey {
public:
    explicit SettingsKey(QString name, QString legacyName = {})
        : m_name(std::move(name))
        , m_legacyName(std::move(legacyName))
    {
    }

    const QString& name() const { return m_name; }
    // Empty for a value earlier versions did not write.
    const QString& legacyName() const { return m_legacyName; }
    // "Address" of "Port/Address".
    QString section() const { return m_name.section(u'/', 0, 0); }
    QString keyInSection() const { return m_name.section(u'/', 1); }

private:
    QString m_name;
    QString m_legacyName;
};

using TextKey = SettingsKey<QString>;
using FlagKey = SettingsKey<bool>;
