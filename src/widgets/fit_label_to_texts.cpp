#include "fit_label_to_texts.h"

#include "widest_text.h"

#include <QFontMetrics>
#include <QLabel>

void fitLabelToTexts(QLabel& label, const QStringList& texts, const QLocale& locale)
{
    // The label's own size hint for the widest text: margins, frame and style as it will be
    // drawn.
    const QString shown = label.text();
    label.setText(widestText(QFontMetrics(label.font()), texts, locale));
    const QSize size = label.sizeHint();
    label.setText(shown);
    label.setFixedSize(size);
}
