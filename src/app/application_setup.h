#pragma once

class Translations;

// Names the application, gives it its icon and installs the texts of the run's language
// (Velumat's and Qt's own, for its dialogs and buttons).
void setUpApplication(Translations& translations);
