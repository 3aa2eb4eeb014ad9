#include "settings.h"

Settings::Settings(QVariantMap values)
    : m_values(std::move(values))
{
}

std::optional<QString> Settings::text(const TextKey& key) const
{
    const QVariant value = m_values.value(key.name());
    // A text with a comma that was not written by this program reads as a list.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<bool> Settings::flag(const FlagKey& key) const
{
    const QVariant value = m_values.value(key.name());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

void Settings::setText(const TextKey& key, const QString& text)
{
    m_values.insert(key.name(), text);
}

void Settings::setFlag(const FlagKey& key, bool flag)
{
    m_values.insert(key.name(), flag);
}
