#include "opaque_label.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QScopedValueRollback>

OpaqueLabel::OpaqueLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

bool OpaqueLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
        lookUnder();
        break;
    default:
        break;
    }
    return handled;
}

void OpaqueLabel::paintEvent(QPaintEvent* event)
{
    if (m_background) {
        QPainter painter(this);
        painter.fillRect(rect(), *m_background);
    }
    QLabel::paintEvent(event);
}

void OpaqueLabel::lookUnder()
{
    // Until it is shown, the label has no place of its own to look at.
    if (m_looking || !isVisible())
        return;
    const QScopedValueRollback looking(m_looking, true);
    const std::optional<QColor> background = colourUnder();
    if (background == m_background)
        return;
    m_background = background;
    setAttribute(Qt::WA_OpaquePaintEvent, m_background.has_value());
    update();
}

std::optional<QColor> OpaqueLabel::colourUnder()
{
    // The window's background, then what each widget between it and the label paints of its
    // own there (without children and background), as the screen shows it.
    QWidget* const top = window();
    if (top == this || top->testAttribute(Qt::WA_TranslucentBackground) ||
        top->testAttribute(Qt::WA_NoSystemBackground))
        return std::nullopt;
    const QBrush windowBrush = top->palette().brush(top->backgroundRole());
    if (windowBrush.style() != Qt::SolidPattern || !windowBrush.isOpaque())
        return std::nullopt;
    QList<QWidget*> under;
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        // One that fills its own background could do so with anything.
        if (widget != top && widget->autoFillBackground())
            return std::nullopt;
        under.prepend(widget);
        if (widget == top)
            break;
    }

    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(windowBrush.color());
    for (QWidget* widget : under)
        widget->render(&image, QPoint(), QRegion(QRect(mapTo(widget, QPoint()), size())),
                       QWidget::RenderFlags());

    if (image.isNull())
        return std::nullopt;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return std::nullopt;
        }
    }
    return QColor::fromRgba(first);
}
