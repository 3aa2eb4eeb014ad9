#pragma once

class QTranslator;

// Installs Qt's German texts, so that Qt's own dialogs, buttons and command-line messages
// speak German like the rest of the program. Needs only a QCoreApplication. The translator
// must live as long as the application.
void installGermanQtTexts(QTranslator& qtTranslator);

// Names the application, gives it its icon and installs Qt's German texts.
void setUpApplication(QTranslator& qtTranslator);
