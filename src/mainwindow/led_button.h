#pragma once

#include <QToolButton>

class ImageList;

// A tool button showing one image of the LED image list.
class LedButton : public QToolButton {
    Q_OBJECT
public:
    LedButton(const ImageList& images, int imageIndex, QWidget* parent = nullptr);

    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);

private:
    const ImageList& m_images;
    int m_imageIndex;
};
