// The bytes of a card upgrade: the release an image file carries, the id a
// PRL file carries, and the blocks that carry an image to the boot loader.
// No Windows here, so the readers are fuzzed on Linux as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace upgrade {

const size_t kModelTagOffset = 0x110;
const size_t kReleaseOffset = 0x11C;
// The release lives in an 84-byte field: 83 characters at most.
const size_t kMaxRelease = 83;
// What the release reader needs of an image file at most.
const size_t kImageHeadBytes = kReleaseOffset + kMaxRelease + 1;
const size_t kBlockBytes = 1029;
const size_t kBlockData = 1024;

// The release text of an image whose first bytes are given ("R", digits and
// single underscores, three of them, then "LK"); empty when the model tag is
// not "AK7R", the text is malformed or the bytes end first.
std::string ReadRelease(const uint8_t* head, size_t size);

// The PRL id of a file whose first bytes are given, in decimal; empty when
// there are fewer than four bytes or the id is 0.
std::string ReadPrlId(const uint8_t* head, size_t size);

// One programming block: start byte, block number (low 8 bits), its
// complement, up to 1024 image bytes, zero fill and two zero bytes.
void BuildBlock(uint8_t block[kBlockBytes], uint32_t number, const uint8_t* data, size_t count);
// The end-of-transmission block: 0x04 and zeros.
void BuildEndBlock(uint8_t block[kBlockBytes]);

}  // namespace upgrade
