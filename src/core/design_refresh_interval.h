#pragma once

#include <QtGlobal>

// The refresh cycle's period in milliseconds until the user sets another: the main window's
// refresh timer starts with it, and the refresh-interval dialog's edit shows it at start.
constexpr quint32 designRefreshIntervalMs = 10;
