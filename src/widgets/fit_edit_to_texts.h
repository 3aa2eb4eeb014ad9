#pragma once

#include <QStringList>

class QLineEdit;
class QLocale;

// Gives an edit the least width that shows the widest of the texts whole in its font, each digit
// counted as the locale's widest digit, with the edit's frame, margins and cursor as its style
// draws them. Any length may still be typed. Fit again when the texts' formats or the edit's font
// change.
void fitEditToTexts(QLineEdit& edit, const QStringList& texts, const QLocale& locale);
