#pragma once

#include <QString>

// (f) CPU time of the idle program connected to a mosquitto broker on 127.0.0.1 against the
// same program without remote control, the two measured in turns so that load that comes and
// goes on the machine weighs on both alike; with their wake-ups per second. Skipped, with a
// line saying so, without /usr/sbin/mosquitto. Their simulated ports and settings are in the
// folder dir.
void benchMqttIdleCost(const QString& dir);
