// The caption as DrawTextA shows it: its mnemonic markers removed, for measuring.
#pragma once

#include <stdint.h>

namespace bk {

// Copies text[0..length) into copy without its markers: "&&" becomes one "&", any other "&"
// (a trailing one included) is dropped. copy needs room for length + 1 bytes; the result is
// NUL-terminated and its length returned. A length of 0 or less gives the empty copy.
int32_t stripMnemonicMarkers(const char* text, int32_t length, char* copy);

}  // namespace bk
