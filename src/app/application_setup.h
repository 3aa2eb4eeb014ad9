#pragma once

class QTranslator;

// Names the application, gives it its icon and installs Qt's German texts, so Qt's own
// dialogs and buttons speak German like the rest of the program. The translator must live
// as long as the application.
void setUpApplication(QTranslator& qtTranslator);
