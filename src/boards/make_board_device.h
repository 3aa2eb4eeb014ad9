#pragma once

#include <QString>
#include <memory>

class BoardDevice;
struct BoardAddress;

// The device of the kind the address names. devRoot is where GPIO chips are looked for.
std::unique_ptr<BoardDevice> makeBoardDevice(const BoardAddress& address,
                                             const QString& devRoot = QStringLiteral("/dev"));
