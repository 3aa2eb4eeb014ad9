#pragma once

#include <QString>

// The name of one value in the settings file, typed by what the value is: a TextKey names a
// text (an edit's content, a file name), a FlagKey a flag (a check box). A flag can thus be
// neither read as text nor written under a text's key.
template <class Value> class SettingsKey {
public:
    explicit SettingsKey(QString name)
        : m_name(std::move(name))
    {
    }

    const QString& name() const { return m_name; }

private:
    QString m_name;
};

using TextKey = SettingsKey<QString>;
using FlagKey = SettingsKey<bool>;
