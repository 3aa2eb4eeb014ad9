/*
 * Shows one icon from a list it holds by reference, so that list must still exist whenever the
 * index changes.
 */
#include "led_button.h"

#include "image_list.h"

LedButton::LedButton(const ImageList& images, int imageIndex, QWidget* parent)
    : QToolButton(parent)
    , m_images(images)
    , m_imageIndex(imageIndex)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
    setIcon(m_images.image(m_imageIndex));
}

void LedButton::setImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    setIcon(m_images.image(index));
}
