/*
 * Leaves the value to QProgressBar but paints it without the style: white ground, black fill from
 * the left, border last.
 */
#include "gauge.h"

#include <QPainter>

Gauge::Gauge(QWidget* parent)
    : QProgressBar(parent)
{
    setRange(MinValue, MaxValue);
    setValue(MinValue);
    setTextVisible(false);
}

void Gauge::setProgress(int progress)
{
    // Clamped here: the progress bar would ignore a value outside its range.
    setValue(qBound(MinValue, progress, MaxValue));
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The border's pen reaches one pixel past the rectangle at the right and bottom.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, Qt::white);
    // At width 102 the frame is 101 wide, so value 50 fills 100 * 50 / 100 = 50 pixels.
    const int filled = (frame.width() - 1) * (value() - MinValue) / (MaxValue - MinValue);
    painter.fillRect(QRect(frame.left() + 1, frame.top() + 1, filled, frame.height() - 1),
                     Qt::black);
    painter.setPen(Qt::black);
    painter.drawRect(frame);
}
