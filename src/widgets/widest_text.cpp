/*
 * Measures every text with its digits swapped for the widest one and returns that altered text,
 * not the original.
 */
#include "widest_text.h"

#include <QFontMetrics>
#include <QLocale>

QString widestText(const QFontMetrics& metrics, const QStringList& texts, const QLocale& locale)
{
    QStringList digits;
    for (int digit = 0; digit <= 9; ++digit)
        digits << locale.toString(digit);
    QString widestDigit;
    for (const QString& digit : digits) {
        if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widestDigit))
            widestDigit = digit;
    }

    QString widest;
    int widestWidth = -1;
    for (QString text : texts) {
        // With 8 as the widest digit, "10:25" is measured as "88:88".
        for (const QString& digit : digits)
            text.replace(digit, widestDigit);
        const int width = metrics.horizontalAdvance(text);
        // Starting from -1, even an empty text counts; the first of equals stays.
        if (width > widestWidth) {
            widest = text;
            widestWidth = width;
        }
    }
    return widest;
}
