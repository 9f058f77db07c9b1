// The three start-up tunes.
#pragma once

void playNextStartupTune();
