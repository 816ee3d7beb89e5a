// The XOR of ymr.cfg, kept apart from the file access so that the parser
// and its fuzz target can use it without Windows.
#include "YmrScramble.h"

void YmrScramble(char* data, size_t length, unsigned char key)
{
    for (size_t i = 0; i < length; ++i)
        data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ key);
}
