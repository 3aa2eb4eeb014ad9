#include "fit_label_to_texts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>

void fitLabelToTexts(QLabel& label, const QStringList& texts, const QLocale& locale)
{
    const QFontMetrics metrics(label.font());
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
        for (const QString& digit : digits)
            text.replace(digit, widestDigit);
        const int width = metrics.horizontalAdvance(text);
        if (width > widestWidth) {
            widest = text;
            widestWidth = width;
        }
    }

    // The label's own size hint for that text: margins, frame and style as it will be drawn.
    const QString shown = label.text();
    label.setText(widest);
    const QSize size = label.sizeHint();
    label.setText(shown);
    label.setFixedSize(size);
}
