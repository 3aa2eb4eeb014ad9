/*
 * Blocks the caller until the dialog closes, dropping its result code.
 */
#include "qt_modality.h"

#include <QDialog>

void QtModality::showModal(QDialog& window)
{
    window.exec();
}
