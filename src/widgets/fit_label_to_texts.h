#pragma once

#include <QStringList>

class QLabel;
class QLocale;

// Gives a label the fixed size that holds the widest of the texts in its font, each digit
// counted as the locale's widest digit. A label of fixed size that gets a new text repaints
// itself alone: its size hint no longer matters, so nothing around it is laid out again.
// Fit again when the texts' formats or the label's font change.
void fitLabelToTexts(QLabel& label, const QStringList& texts, const QLocale& locale);
