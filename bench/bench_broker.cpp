/*
 * Tells a missing broker program from one that fails to start, so that each prints its own line;
 * the caller keeps the broker.
 */
#include "bench_broker.h"

#include "test_broker.h"

#include <cstdio>

bool startBenchBroker(TestBroker& broker, const char* label)
{
    if (!TestBroker::available()) {
        std::printf("%s: skipped, %s is missing (Debian package mosquitto)\n", label,
                    qPrintable(TestBroker::program()));
        return false;
    }
    if (!broker.start()) {
        std::printf("%s: the broker did not start\n", label);
        return false;
    }
    return true;
}
