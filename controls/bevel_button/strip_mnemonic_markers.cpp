/*
 * Strips the markers in one left-to-right pass; the write position never overtakes the read
 * position, so "&&&A" becomes "&A".
 */
#include "controls/bevel_button/strip_mnemonic_markers.h"

namespace bk {

int32_t stripMnemonicMarkers(const char* text, int32_t length, char* copy) {
    int32_t out = 0;
    for (int32_t in = 0; in < length; ++in) {
        if (text[in] == '&') {
            // The length test comes first, so a trailing marker never reads text[length].
            if (in + 1 < length && text[in + 1] == '&') {
                copy[out++] = '&';
                ++in;
            }
            continue;
        }
        copy[out++] = text[in];
    }
    copy[out] = '\0';
    return out;
}

}  // namespace bk
