#include "settings.h"

Settings::Settings(QVariantMap values)
    : m_values(std::move(values))
    , m_order(m_values.keys())
{
}

QString Settings::textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

std::optional<Settings::Found> Settings::find(const QString& name, const QString& legacyName) const
{
    // A typed value ("@Rect(1 2 3 4)") was not written by this program: it reads as nothing.
    const auto isText = [](const QVariant& value) {
        return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QStringList;
    };
    if (const auto it = m_values.constFind(name); it != m_values.constEnd())
        return isText(*it) ? std::optional(Found{textOf(*it), false}) : std::nullopt;
    if (legacyName.isEmpty())
        return std::nullopt;
    // Earlier versions quoted every value with a comma: one that reads as a list was not
    // written by them, and is left unread as it always was.
    if (const auto it = m_values.constFind(legacyName);
        it != m_values.constEnd() && it->typeId() == QMetaType::QString)
        return Found{textOf(*it), true};
    return std::nullopt;
}

std::optional<QString> Settings::text(const TextKey& key) const
{
    if (const std::optional<Found> found = find(key.name(), key.legacyName()))
        return found->text;
    return std::nullopt;
}

std::optional<bool> Settings::flag(const FlagKey& key) const
{
    const std::optional<Found> found = find(key.name(), key.legacyName());
    if (!found)
        return std::nullopt;
    if (found->text == QLatin1String("true"))
        return true;
    if (found->text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

void Settings::setText(const TextKey& key, const QString& text)
{
    setValue(key.name(), text);
}

void Settings::setFlag(const FlagKey& key, bool flag)
{
    setValue(key.name(), flag ? QStringLiteral("true") : QStringLiteral("false"));
}

void Settings::setValue(const QString& name, const QVariant& value)
{
    if (!m_values.contains(name))
        m_order << name;
    m_values.insert(name, value);
}
