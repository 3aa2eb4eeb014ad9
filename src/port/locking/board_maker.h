#pragma once

#include "port.h"

#include <functional>

class AddressLock;
class EventBoundary;
class TimerEngine;

// How a program makes the writer of a relay board for its port: the board's real device, the
// program's timers, and the lock taken on the board found, whatever text named it, before
// anything is sent to it. monotonicMs: the writers' steady clock (each keeps its own when none
// is given); diagnostics: the causes of faults, one line each (standard error when none).
Port::BoardMaker boardMaker(TimerEngine& timers, EventBoundary& events, AddressLock& lock,
                            std::function<qint64()> monotonicMs = {},
                            std::function<void(const QString&)> diagnostics = {});
