// The two signal tones and the millisecond wait they share with the screens.
#pragma once

void delayMs(int ms);
void successChime();  // 523, 880, 1024 Hz, 40 ms each
void warningTone();   // 512 Hz, 250 ms
