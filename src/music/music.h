// The speaker music notation: plays a code page 437 music string until its end or until a key
// is waiting (the key is left unread).
#pragma once

void playMusic(const char* text);
