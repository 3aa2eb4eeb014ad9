#pragma once

#include "form.h"
#include "timer.h"

class Gauge;
class QLabel;
class QPlainTextEdit;
struct Services;

// The Info window. Its one-second timer runs for the whole run, shown or hidden: it fills
// the bar by a tenth per tick and ends a showing when the bar is full. The main window
// empties the bar after each showing.
class TForm7 : public Form {
    Q_OBJECT
public:
    explicit TForm7(Services& services);

    QLabel* Label1;
    QPlainTextEdit* Memo1;
    Gauge* Gauge1;
    Timer Timer1;

    void FormCreate();
    void Timer1Timer();

    // Empties the bar; the main window has it done after each showing.
    void resetProgress();
};
