// The system colours the plug-in sees under the emulated host: every index its own value, so a
// drawing that asks for the wrong index shows it in its pixels (the classic palette and Wine's
// share values between indexes: the button text and window text are both black, the button
// shadow and grey text both mid grey). No value equals another index's, the colour of a stock
// brush (black, dark grey, grey, light grey, white), the sunken edge's RGB(85, 85, 85) or the
// canvases' sentinel.
#pragma once

#include "platform/win32.h"

namespace bkhost {

constexpr int sysColourCount = 31;  // COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30)

// 0 for an index outside the palette, as GetSysColor answers.
constexpr COLORREF distinctSysColour(int index) {
    if (index < 0 || index >= sysColourCount) return 0;
    const unsigned i = static_cast<unsigned>(index);
    return (0x21u + 6u * i) | ((0xE7u - 5u * i) << 8) | ((0x34u + 3u * i) << 16);
}

namespace detail {
// The canvases' sentinel is passed in: host.h, which defines it, checks the palette against it.
constexpr bool paletteIsDistinct(COLORREF sentinel) {
    const COLORREF fixed[] = {0x000000u, 0x404040u, 0x808080u, 0xC0C0C0u, 0xFFFFFFu, 0x555555u, sentinel};
    for (int i = 0; i < sysColourCount; ++i) {
        for (int j = 0; j < i; ++j)
            if (distinctSysColour(i) == distinctSysColour(j)) return false;
        for (COLORREF c : fixed)
            if (distinctSysColour(i) == c) return false;
    }
    return true;
}
}  // namespace detail

}  // namespace bkhost
