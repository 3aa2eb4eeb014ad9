#pragma once

#include "row_field.h"

#include <QLocale>
#include <QString>

// How a text field of a row is written in the settings file and shown in the window. Times and
// dates stand in the file as HH:MM:SS and YYYY-MM-DD whatever the locale, and in the window in
// the locale's formats; a text that is no time or date is kept exactly as typed both ways, so
// nothing typed is lost. Other fields are written as they are.
class FieldText {
public:
    FieldText() = delete;

    // The file's text of what the window shows under locale.
    static QString stored(FieldKind kind, const QString& shown, const QLocale& locale);
    // What the window shows under locale of the file's text. A legacy text (written by an
    // earlier version, in its locale's formats) is read in locale's formats, else in German
    // ones, the formats most files of earlier versions were written in.
    static QString shown(FieldKind kind, const QString& stored, const QLocale& locale, bool legacy);

    // Why the service cannot use a field's text from the file, as the end of a sentence
    // ("erwartet wird …"); empty when it can. A legacy time or date may be in locale's formats,
    // or in German ones. A run count may be anything: any text but a whole number above 0 means
    // no limit.
    static QString problem(FieldKind kind, const QString& stored, bool legacy,
                           const QLocale& locale);

    // A time as HH:MM:SS or a date as YYYY-MM-DD, exactly; else an invalid value.
    static QTime isoTime(const QString& text);
    static QDate isoDate(const QString& text);
};
