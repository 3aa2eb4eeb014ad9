/*
 * Keeps the whole text in the base label and shortens it only while painting, so each repaint fits
 * the current width.
 */
#include "eliding_label.h"

#include <QPainter>

namespace {

// Narrower than this, the label would show little more than the "…".
constexpr int fewestCharacters = 8;

} // namespace

ElidingLabel::ElidingLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

// QLabel::setText is not virtual: called through a QLabel pointer, it would leave the old tool
// tip.
void ElidingLabel::setText(const QString& text)
{
    QLabel::setText(text);
    setToolTip(text);
}

QSize ElidingLabel::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * fewestCharacters,
            QLabel::minimumSizeHint().height()};
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(alignment()), shown);
}
