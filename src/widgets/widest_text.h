#pragma once

#include <QStringList>

class QFontMetrics;
class QLocale;

// The widest of the texts in the font, each digit written as the locale's widest digit: a widget
// that holds it holds any of the texts whatever digits they carry.
QString widestText(const QFontMetrics& metrics, const QStringList& texts, const QLocale& locale);
