#pragma once

#include "field_text.h"
#include "row_field.h"
#include "settings.h"

#include <QLocale>
#include <variant>

// A row of output n in the settings file, field by field as the row's table names them.
//
// Restoring takes each field the file holds (under its key, or as an earlier version wrote it);
// a field the file lacks, or a flag that is neither true nor false, keeps what the row has.
// Saving writes each field that differs from a new row's, so that an output's section holds
// only what was set and an untouched output has none.
template <class Row>
void restoreRow(Row& row, const Settings& remembered, int output, const QLocale& locale)
{
    for (const RowField<Row>& field : Row::fields()) {
        const std::optional<Settings::Found> found =
            remembered.find(field.name(output), field.legacyName(output));
        if (!found)
            continue;
        if (const auto flag = std::get_if<bool Row::*>(&field.member)) {
            if (found->text == QLatin1String("true") || found->text == QLatin1String("false"))
                row.** flag = found->text == QLatin1String("true");
        } else {
            row.*std::get<QString Row::*>(field.member) =
                FieldText::shown(field.kind, found->text, locale, found->legacy);
        }
    }
}

template <class Row>
void saveRow(const Row& row, Settings& settings, int output, const QLocale& locale)
{
    const Row fresh;
    for (const RowField<Row>& field : Row::fields()) {
        if (const auto flag = std::get_if<bool Row::*>(&field.member)) {
            if (row.**flag != fresh.**flag)
                settings.setFlag(FlagKey(field.name(output)), row.**flag);
        } else {
            const auto text = std::get<QString Row::*>(field.member);
            if (row.*text != fresh.*text)
                settings.setText(TextKey(field.name(output)),
                                 FieldText::stored(field.kind, row.*text, locale));
        }
    }
}
