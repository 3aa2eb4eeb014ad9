#include "centre_on_screen.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Measured at the size it will be shown with: a window not yet shown takes the minimum
    // size of its layout only when the layout is activated.
    if (QLayout* layout = window.layout())
        layout->activate();
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
