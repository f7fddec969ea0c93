// Selecting a drawing pass's own pens, brushes, fonts and clip into the host's device context,
// and handing the device context back as it came, also when an object could not be made.
//
// A creation that failed gives NULL. It is never selected: the pass leaves out what needed
// that object and draws the rest. Whatever the pass had selected before is swapped back for
// the device context's own object at once, so no object of the pass stays selected where a
// later DeleteObject would find it.
#pragma once

#include "platform/win32.h"

namespace bk {

// One kind of object (pens, brushes or fonts) selected for part of a pass. The first selection
// remembers what the device context held; restore(), or the end of the scope, puts it back.
// Delete the pass's objects only after that.
class Selection {
public:
    explicit Selection(HDC dc) : dc_(dc), original_(nullptr) {}
    ~Selection() { restore(); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // True when `object` is now selected. On false nothing of the pass's is selected.
    bool select(HGDIOBJ object) {
        HGDIOBJ previous = object ? SelectObject(dc_, object) : nullptr;
        if (!previous) {
            restore();
            return false;
        }
        if (!original_) original_ = previous;
        return true;
    }

    void restore() {
        if (!original_) return;
        SelectObject(dc_, original_);
        original_ = nullptr;
    }

private:
    HDC dc_;
    HGDIOBJ original_;
};

// The clip region replaced by one rectangle in device coordinates for part of a pass, and the
// device context's own clip (or none) put back by restore() or at the end of the scope. When
// either region cannot be made, or the own clip cannot be read, the clip stays as it came.
class ClipSelection {
public:
    explicit ClipSelection(HDC dc) : dc_(dc), saved_(nullptr), clip_(nullptr), hadClip_(0) {}
    ~ClipSelection() { restore(); }
    ClipSelection(const ClipSelection&) = delete;
    ClipSelection& operator=(const ClipSelection&) = delete;

    // True when the clip is now `device`; on false the caller leaves out what needed it.
    bool clipTo(const RECT& device) {
        restore();
        saved_ = CreateRectRgn(0, 0, 0, 0);
        if (!saved_) return false;
        hadClip_ = GetClipRgn(dc_, saved_);  // 1: a clip, copied into saved_; 0: none; -1: error
        if (hadClip_ >= 0) clip_ = CreateRectRgn(device.left, device.top, device.right, device.bottom);
        if (!clip_) {
            DeleteObject(saved_);
            saved_ = nullptr;
            return false;
        }
        SelectClipRgn(dc_, clip_);
        return true;
    }

    void restore() {
        if (!clip_) return;
        SelectClipRgn(dc_, hadClip_ == 1 ? saved_ : nullptr);
        DeleteObject(saved_);
        DeleteObject(clip_);
        clip_ = saved_ = nullptr;
    }

private:
    HDC dc_;
    HRGN saved_, clip_;
    int hadClip_;
};

// A pass deletes what it made; a creation that failed left nothing to delete.
inline void deleteMade(HGDIOBJ object) {
    if (object) DeleteObject(object);
}

}  // namespace bk
