/*
 * A dialog that opens centred on the primary screen, calls FormActivate() whenever the program
 * shows it, and keeps Escape and Enter from closing it.
 */
#include "form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

Form::Form(const QString& name, const QString& caption)
{
    setObjectName(name);
    setWindowTitle(caption);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window also sends a show event, which must not activate the form
    // again.
    if (event->spontaneous())
        return;
    // Centred on the screen at the first showing; later showings keep the last place.
    if (!testAttribute(Qt::WA_Moved)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    FormActivate();
}

void Form::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        // QDialog would reject on Escape and click the default button on Enter.
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
