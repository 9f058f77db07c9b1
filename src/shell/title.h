// The title screen: returns the KeyCode of the key that ended it.
#pragma once

#include "input/keys.h"

KeyCode titleScreen(bool musicOn);
