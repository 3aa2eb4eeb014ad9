#pragma once

#include "core_services.h"

class Modality;
class Prompts;
class SoundOutput;

// The services the windows are built on: the engine's, and the boxes, dialogs, modal showing
// and sound that only windows need. ProgramServices (src/app) puts the real ones together;
// tests pass virtual time, a fixed clock, scripted prompts and recorders.
struct Services : CoreServices {
    Prompts& prompts;
    Modality& modality;
    SoundOutput& sound;
};
