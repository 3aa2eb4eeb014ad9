#pragma once

#include "form.h"

class TForm1;
struct Services;

// The automatic-control window.
class TAuto : public Form {
    Q_OBJECT
public:
    TAuto(Services& services, TForm1& form1);

    // Switching automatic control on: starts the cycle of every selected output.
    void startCycles();
    // Switching it off: stops every run and rest timer; the outputs stay as they are.
    void stopCycles();

private:
    Services& m_services;
    TForm1& m_form1;
};
