// The title screen: returns the KeyCode of the key that ended it.
#pragma once

#include <span>

#include "data/data_check.h"
#include "input/keys.h"

KeyCode titleScreen(bool musicOn);
// The runs of the traditional stroke file that the title screen draws.
std::span<const StrokeRun> titleStrokeRuns();
