#include "auto_window.h"

TAuto::TAuto(Services& services, TForm1& form1)
    : Form(QStringLiteral("Auto"), QStringLiteral("Automatisierung"))
    , m_services(services)
    , m_form1(form1)
{
}

void TAuto::startCycles() {}

void TAuto::stopCycles() {}
