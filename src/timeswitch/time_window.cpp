#include "time_window.h"

TTime1::TTime1(Services& services, TForm1& form1)
    : Form(QStringLiteral("Time1"), QStringLiteral("Zeitschaltung"))
    , m_services(services)
    , m_form1(form1)
{
}

void TTime1::startWatchers() {}

void TTime1::stopWatchers() {}
