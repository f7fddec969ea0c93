// A lean host for timing: it loads the plug-in, answers its routine lookups, places controls
// and hands out strings, pictures and graphics contexts, like host/ does, but its routines do
// no logging and no checking, so a timed pass costs what a real host's cheap routines would
// and the measurement is of the plug-in, not of the emulated host's bookkeeping.
//
// It keeps only what the benchmark reads back: how often each routine name was asked for, the
// reference counts of its objects (to see that a run stays balanced) and the plug-in's heap
// calls.
#pragma once

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/canvas.h"
#include "platform/win32.h"

#define BKB_CDECL __attribute__((cdecl))

namespace bkbench {

using Word = uint32_t;

struct Rect16 {
    int16_t top, left, bottom, right;
};
static_assert(sizeof(Rect16) == 8, "the plug-in reads four int16 words");

// A host string as the plug-in reads it: the storage pointer at byte 4 (the text starts at the
// storage's second byte) and the byte count at byte 12.
struct BenchString {
    Word magic;
    const char* storage;
    int32_t refs;
    int32_t length;
};
static_assert(sizeof(BenchString) == 16, "the plug-in reads bytes 4 and 12");

// A host picture: the plug-in reads the word at byte 24 and hands it to drawPicturePrimitive.
struct BenchPicture {
    Word magic;
    int32_t refs;
    int32_t width, height;
    int32_t descriptionLocks;
    Word unused20;
    Word word24;
};
static_assert(sizeof(BenchPicture) == 28, "the plug-in reads byte 24");

// A graphics context, a receiver: only a reference count.
struct BenchObject {
    Word magic;
    int32_t refs;
    HDC dc;  // graphics only
};

class BenchHost;

// One placed control. The instance handed to the plug-in is the start of `buffer`; the host's
// own bytes before the record hold the address of this struct, so every host routine finds its
// control in one step.
struct BenchControl {
    BenchHost* host = nullptr;
    std::string className;
    Word definition = 0;
    int32_t dataOffset = 0, dataSize = 0;
    std::vector<unsigned char> buffer;
    Rect16 bounds{};
    bool enabled = true;
    int32_t visible = 1;
    std::unique_ptr<Canvas> canvas;
    BenchObject graphics{};       // what the redraw slots get
    BenchObject ownGraphics{};    // what KOVAGetControlGraphics hands out

    unsigned char* instance() { return buffer.data(); }
    unsigned char* record() { return buffer.data() + dataOffset; }
    Word slot(int index) const;
    bool destroyed = false;
};

struct HeapCounts {
    int32_t calls = 0;     // HeapAlloc calls of the plug-in
    int64_t liveBytes = -1;  // bytes requested and not yet freed; -1 where the target cannot tell
    int32_t liveBlocks = 0;
};

class BenchHost {
public:
    // Loads the plug-in beside the running executable and calls KOVAPluginMain.
    BenchHost();
    ~BenchHost();
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

    bool loaded() const { return module_ != nullptr; }
    const std::string& error() const { return error_; }

    // Placing calls construct where the class has one; the record starts zero-filled.
    BenchControl* place(const std::string& className, int left, int top, int right, int bottom);
    void destroy(BenchControl* control);

    // A property as a host handles it: through its setter routine, or written at param.
    bool setProperty(BenchControl* control, const std::string& name, Word value);
    // A method by the name its declaration starts with; returns its 32-bit result.
    Word callMethod(BenchControl* control, const std::string& name, const std::vector<Word>& args);

    void redraw(BenchControl* control);  // slot 2 with the control's canvas
    bool mouseDown(BenchControl* control, int32_t x, int32_t y);
    void idle(BenchControl* control);

    Word makeString(const std::string& text);  // one reference for the caller
    void releaseString(Word string);
    // A picture of width x height pixels in `colour`, drawn by drawPicturePrimitive.
    Word makePicture(int32_t width, int32_t height, COLORREF colour);
    Word makeReceiver();
    void releaseObject(Word object);

    // The host's own picture painting, shared with the floors so that both paint a picture alike.
    static void paintPicture(HDC dc, const BenchPicture* picture, int left, int top);
    static COLORREF pictureColourAt(COLORREF colour, int x, int y);

    const std::map<std::string, int>& lookups() const { return lookups_; }
    int32_t dataSize(const std::string& className) const;  // as the class's record declares it
    const std::vector<std::string>& classNames() const { return registered_; }  // in registration order
    HeapCounts heap() const;
    // Objects whose reference count is not what the run should have left: empty when balanced.
    std::vector<std::string> unbalancedObjects() const;

    static BenchHost* current();

private:
    friend struct BenchRoutines;
    void* module_ = nullptr;
    std::string file_, error_;
    bool isCopy_ = false;
    std::map<std::string, int> lookups_;
    std::map<std::string, Word> definitions_;
    std::vector<std::string> registered_;
    std::vector<std::unique_ptr<BenchControl>> controls_;
    struct StringBlock {
        BenchString header;
        std::vector<char> storage;
        std::string text;
    };
    std::vector<std::unique_ptr<StringBlock>> strings_;
    struct PictureBlock {
        BenchPicture header;  // first, so the handle is the block's address
        COLORREF colour;
        std::unique_ptr<Canvas> pixels;  // Win32: the picture as a bitmap, blitted
    };
    std::vector<std::unique_ptr<PictureBlock>> pictures_;
    std::vector<std::unique_ptr<BenchObject>> receivers_;
    COLORREF specialBackground_ = RGB(0x12, 0x34, 0x56);
    Word defaultFont_ = 0, defaultCaption_ = 0;

public:
    // What the host answers for the defaults a new control asks for.
    int32_t defaultFontSize = 12;
    int32_t charset = 1;  // DEFAULT_CHARSET
    void setDefaultFont(const std::string& face);
    void setDefaultCaption(const std::string& caption);
    COLORREF specialBackground() const { return specialBackground_; }
};

// Reads one word of a plug-in record.
inline Word wordAt(Word address, int32_t offset) {
    return *reinterpret_cast<const Word*>(static_cast<uintptr_t>(address) + static_cast<uint32_t>(offset));
}

}  // namespace bkbench
