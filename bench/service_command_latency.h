#pragma once

#include <QString>

// (h) A command's way through the built service to a relay board: velumatd drives an LCUS
// board on a pseudo-terminal, with remote control on a mosquitto broker on 127.0.0.1; a client
// publishes ".../output/3/set" TOGGLE and the benchmark notes when relay 3's frame with the
// new state arrives at the terminal's other end. Skipped, with a line saying so, without
// /usr/sbin/mosquitto. The configuration and the service's files are in the folder dir.
void benchServiceCommandLatency(const QString& dir);
