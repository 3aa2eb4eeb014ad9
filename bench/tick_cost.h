#pragma once

#include <QString>

// (a) The cost of one refresh tick against one bare pwrite of a byte, in the folder dir.
void benchTickCost(const QString& dir);
