#if defined(_WIN32)

#include "bench/peer.h"

namespace bkbench {

PeerButton::PeerButton(Bounds b, const std::string& caption, const std::string& face, int textSize, bool pressed,
                       bool fontPerPass)
    : frame_{b.left, b.top, b.right, b.bottom}, text_(frame_), caption_(caption), face_(face), textSize_(textSize),
      state_(DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0)), fontPerPass_(fontPerPass),
      textColour_(GetSysColor(COLOR_BTNTEXT)) {
    if (pressed) OffsetRect(&text_, 1, 1);  // a pushed system button moves its caption down and right
    if (!fontPerPass) font_ = makeFont();
}

PeerButton::~PeerButton() {
    if (font_) DeleteObject(font_);
}

HFONT PeerButton::makeFont() const {
    return CreateFontA(-textSize_, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face_.c_str());
}

void PeerButton::paint(HDC dc) const {
    RECT frame = frame_, text = text_;
    DrawFrameControl(dc, &frame, DFC_BUTTON, state_);
    HFONT font = fontPerPass_ ? makeFont() : font_;
    HGDIOBJ previousFont = SelectObject(dc, font);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, textColour_);
    DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    SelectObject(dc, previousFont);
    if (fontPerPass_) DeleteObject(font);
}

}  // namespace bkbench

#endif
