/*
 * Loads the icons led0 to led8 from the built-in resources.
 */
#include "image_list.h"

ImageList::ImageList()
{
    for (int i = 0; i < count; ++i)
        m_images.append(QIcon(QStringLiteral(":/leds/led%1.png").arg(i)));
}
