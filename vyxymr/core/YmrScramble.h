// The one-byte XOR that ymr.cfg is stored under. It only keeps the text from
// being read at a glance: anyone with the file and the library can undo it,
// so it is obfuscation, not protection, and nothing here relies on it.
#pragma once

#include <cstddef>

// Scrambles or unscrambles in place: the same operation does both.
void YmrScramble(char* data, size_t length, unsigned char key);
