#pragma once

class TestBroker;

// Starts a measurement's own mosquitto broker on 127.0.0.1. Where this machine has none, or it
// does not start, prints the line that says so under the measurement's label and returns false:
// the measurement is skipped, and the others go on.
bool startBenchBroker(TestBroker& broker, const char* label);
