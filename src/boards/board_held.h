#pragma once

#include "board_fault.h"

// The board found is driven by another program, so nothing is sent to it. The message says
// which board and who has it, short enough to follow "Relaiskarte hid: nicht erreichbar: ".
class BoardHeld : public BoardFault {
public:
    using BoardFault::BoardFault;
};
