#pragma once

#include <QIcon>
#include <QList>

// The nine LED images: indices 0 to 7 an unlit LED, 8 a lit one.
class ImageList {
public:
    ImageList();

    static constexpr int count = 9;
    static constexpr int unlit = 1;
    static constexpr int lit = 8;

    const QIcon& image(int index) const { return m_images.at(index); }

private:
    QList<QIcon> m_images;
};
