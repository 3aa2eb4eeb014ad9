#pragma once

// How a run ends: with every output cleared (all off), or with the outputs kept as they are.
enum class ExitChoice { ClearOutputs, KeepOutputs };
