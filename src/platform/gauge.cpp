/*
 * Paints a progress bar by hand and asks for a repaint only when the clamped value changes.
 */
#include "gauge.h"

#include <QPainter>

Gauge::Gauge(QWidget* parent)
    : QWidget(parent)
{
}

void Gauge::setProgress(int progress)
{
    progress = qBound(MinValue, progress, MaxValue);
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // One pixel smaller, since drawRect() with a one-pixel pen reaches one pixel beyond the
    // rectangle's width and height.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, Qt::white);
    // Multiplied before the integer division: a frame 101 wide at progress 50 fills 100 * 50 / 100
    // = 50 pixels.
    const int filled = (frame.width() - 1) * (m_progress - MinValue) / (MaxValue - MinValue);
    painter.fillRect(QRect(frame.left() + 1, frame.top() + 1, filled, frame.height() - 1),
                     Qt::black);
    painter.setPen(Qt::black);
    painter.drawRect(frame);
}
