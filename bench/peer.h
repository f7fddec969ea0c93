// The peer: a push button painted the way the system's own controls paint one, DrawFrameControl
// for the frame and face and DrawTextA for the caption. Win32 only: the stand-in has no
// DrawFrameControl.
#pragma once

#if defined(_WIN32)

#include <string>

#include "bench/floors.h"

namespace bkbench {

class PeerButton {
public:
    // fontPerPass: make and delete the caption font in every pass, as the bevel button must;
    // otherwise the font is made once, as a system button gets its font from its window.
    PeerButton(Bounds b, const std::string& caption, const std::string& face, int textSize, bool pressed,
               bool fontPerPass);
    ~PeerButton();
    PeerButton(const PeerButton&) = delete;
    PeerButton& operator=(const PeerButton&) = delete;

    void paint(HDC dc) const;

private:
    HFONT makeFont() const;
    RECT frame_, text_;
    std::string caption_, face_;
    int textSize_;
    UINT state_;
    bool fontPerPass_;
    HFONT font_ = nullptr;
    COLORREF textColour_;
};

}  // namespace bkbench

#endif
