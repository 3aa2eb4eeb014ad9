#pragma once

#include <QIcon>
#include <QList>

// The nine LED images: indices 0 to 7 an unlit LED, 8 a lit one.
class ImageList {
public:
    ImageList();

    static constexpr int count = 9;
    // 1 and 8 are the indices the buttons have always shown, kept though 0 to 7 look alike.
    static constexpr int unlit = 1;
    static constexpr int lit = 8;

    const QIcon& image(int index) const { return m_images.at(index); }

private:
    QList<QIcon> m_images;
};
