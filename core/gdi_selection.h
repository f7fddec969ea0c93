// Selecting a drawing pass's own pens, brushes, fonts and clip into the host's device context,
// and handing the device context back as it came, also when an object could not be made.
//
// A creation that failed gives NULL. It is never selected: the device context keeps what it
// holds, and the pass draws on with that. Before a pass deletes an object, what the device
// context held before the pass is selected back, so no object of the pass stays selected where
// a later DeleteObject would find it.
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

    // Selects `object`; a null one leaves the selection as it is.
    void select(HGDIOBJ object) {
        if (!object) return;
        HGDIOBJ previous = SelectObject(dc_, object);
        if (previous && !original_) original_ = previous;
    }

    // Selects `object` back after another one of the pass's; without it, the device context's own.
    void selectBack(HGDIOBJ object) {
        if (object)
            select(object);
        else
            restore();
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
// device context's own clip (or none) put back by restore() or at the end of the scope.
//
// When the own clip cannot be saved (no region to save it in, or GetClipRgn reports an error),
// the rectangle's region is asked instead whether there is one: with none, the pass clips to
// the rectangle and removes the clip afterwards, which hands the context back as it came. When
// there is one, or that cannot be told either, or the rectangle's region cannot be made, the
// clip is left as it came: the pass then draws within the host's clip alone, which it could
// not put back once replaced.
class ClipSelection {
public:
    explicit ClipSelection(HDC dc) : dc_(dc), saved_(nullptr), clip_(nullptr), hadClip_(0), selected_(false) {}
    ~ClipSelection() { restore(); }
    ClipSelection(const ClipSelection&) = delete;
    ClipSelection& operator=(const ClipSelection&) = delete;

    void clipTo(const RECT& device) {
        restore();
        saved_ = CreateRectRgn(0, 0, 0, 0);
        hadClip_ = saved_ ? GetClipRgn(dc_, saved_) : -1;  // 1: a clip, copied into saved_; 0: none; -1: error
        clip_ = CreateRectRgn(device.left, device.top, device.right, device.bottom);
        if (!clip_) return;
        if (hadClip_ < 0) {
            // The rectangle's region is asked instead. GetClipRgn copies a clip into it and leaves
            // it alone when there is none: then it still holds the rectangle to clip to.
            hadClip_ = GetClipRgn(dc_, clip_);
            if (hadClip_ != 0) return;
        }
        SelectClipRgn(dc_, clip_);
        selected_ = true;
    }

    void restore() {
        if (selected_) SelectClipRgn(dc_, hadClip_ == 1 ? saved_ : nullptr);
        if (saved_) DeleteObject(saved_);
        if (clip_) DeleteObject(clip_);
        clip_ = saved_ = nullptr;
        selected_ = false;
    }

private:
    HDC dc_;
    HRGN saved_, clip_;
    int hadClip_;
    bool selected_;
};

// A pass deletes what it made; a creation that failed left nothing to delete.
inline void deleteMade(HGDIOBJ object) {
    if (object) DeleteObject(object);
}

}  // namespace bk
