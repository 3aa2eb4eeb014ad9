#pragma once

#include <QString>

// (b) The period of the refresh cycle at 10 ms in the real event loop, in the folder dir.
void benchRefreshPeriod(const QString& dir);
