#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <variant>

// Checks of what a parse gives that returns either its value or why the text is none.

// The value read from text, or none with a warning that shows why not.
template <typename T>
std::optional<T> parsedValue(const std::variant<T, QString>& outcome, const QString& text)
{
    if (const QString* error = std::get_if<QString>(&outcome)) {
        qWarning("%s: %s", qPrintable(text), qPrintable(*error));
        return std::nullopt;
    }
    return std::get<T>(outcome);
}

// What is wrong with outcome as a refusal that names every one of parts; empty when nothing is.
template <typename T>
QString refusalProblem(const std::variant<T, QString>& outcome, const QStringList& parts)
{
    const QString* error = std::get_if<QString>(&outcome);
    if (!error)
        return QStringLiteral("read, not refused");
    for (const QString& part : parts)
        if (!error->contains(part))
            return QStringLiteral("»%1« does not name »%2«").arg(*error, part);
    return {};
}
