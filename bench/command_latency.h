#pragma once

#include <QString>

// (e) A command's way from an MQTT broker to the port write: a client publishes
// ".../output/3/set" on a mosquitto broker on 127.0.0.1, the program on the real link and the
// real timers switches the output, and the simulated port's device notes when the byte with the
// new bit is written. Skipped, with a line saying so, without /usr/sbin/mosquitto. The port is
// a file in the folder dir.
void benchCommandLatency(const QString& dir);
