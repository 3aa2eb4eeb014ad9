#pragma once

#include "form.h"

class TForm1;
struct Services;

// The time-switch window.
class TTime1 : public Form {
    Q_OBJECT
public:
    TTime1(Services& services, TForm1& form1);

    // Switching the time control on: arms the start watcher of every selected output.
    void startWatchers();
    // Switching it off: stops every start watcher; armed end watchers keep running.
    void stopWatchers();

private:
    Services& m_services;
    TForm1& m_form1;
};
