// Host objects handed to the plug-in: strings, pictures, action receivers and graphics
// contexts. Each handle is the address of a block of words the plug-in may read directly:
//
//   string    word 0 magic, word 1 storage pointer (text from the storage's second byte,
//             NUL-ended), word 2 reference count, word 3 byte count
//   picture   word 0 magic, word 1 reference count, words 2/3 width/height, word 4 description
//             locks, word 6 (byte 24) the host's picture word passed on to drawPicturePrimitive
//   receiver  word 0 magic, word 1 reference count
//   graphics  word 0 magic, word 1 reference count
//
// An object whose count reaches 0 is not freed: its magic is poisoned and it stays in a
// quarantine until the store goes away, so a late use is detected instead of crashing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace bkhost {
namespace detail {

class Canvas;
struct ControlState;

enum class ObjectKind { string, picture, receiver, graphics };

constexpr Word stringMagic = 0x53484B42u;    // "BKHS"
constexpr Word pictureMagic = 0x50484B42u;   // "BKHP"
constexpr Word receiverMagic = 0x52484B42u;  // "BKHR"
constexpr Word graphicsMagic = 0x47484B42u;  // "BKHG"
constexpr Word releasedMagic = 0xDEADDEADu;
constexpr unsigned char releasedTextByte = 0xDD;  // the text of a released string

struct HostObject {
    ObjectKind kind;
    std::unique_ptr<Word[]> words;  // the block the handle points to
    int serial = 0;
    std::string label;  // for the log: the quoted text, "picture#3", the receiver's name
    bool released = false;

    // string
    std::vector<char> storage;
    std::string originalText;
    // References the plug-in holds: its locks and the strings host routines handed it, less its
    // unlocks and the strings it handed back as a getter's or method's result.
    int32_t heldByPlugin = 0;
    // picture
    std::vector<COLORREF> pixels;
    // The same as 0x00RRGGBB rows, when every pixel of the picture is painted (none transparent):
    // such a picture is copied in one call on Windows.
    std::vector<uint32_t> opaqueRows;
    // receiver
    bool hasPerformAction = false;
    std::function<void()> during;
    // graphics
    std::shared_ptr<Canvas> canvas;
    ControlState* control = nullptr;
    bool fromPlugin = false;  // made by KOVAGetControlGraphics, as opposed to a redraw's own

    Word handle() const { return static_cast<Word>(reinterpret_cast<uintptr_t>(words.get())); }
    int32_t refs() const;
    void setRefs(int32_t count);
};

class ObjectStore {
public:
    // `tail` follows the text in the storage, before the NUL, outside the byte count.
    HostObject& makeString(const char* bytes, size_t length, const std::string& tail = std::string());
    HostObject& makePicture(int32_t width, int32_t height, std::vector<COLORREF> pixels, Word word24);
    HostObject& makeReceiver(const std::string& name, bool withPerformAction, std::function<void()> during);
    HostObject& makeGraphics(const std::shared_ptr<Canvas>& canvas, ControlState* control, bool fromPlugin);

    HostObject* find(Word handle);  // released ones included; null for a handle never made
    const HostObject* find(Word handle) const;

    // Adds one reference; false (and nothing changed) for a released object.
    bool retain(HostObject& object);
    // Drops one reference and quarantines at 0; false for an object already released.
    bool release(HostObject& object);

    std::vector<const HostObject*> all() const;
    // Graphics contexts from KOVAGetControlGraphics not yet released; kept as a count, since it
    // is asked after every callback and the quarantine only grows.
    int32_t outstandingPluginGraphics() const { return outstandingPluginGraphics_; }

    // On: a released graphics context is not kept in quarantine but handed out again, with its
    // handle and label, by the next makeGraphics.
    void setRecycling(bool on) { recycling_ = on; }

private:
    HostObject& add(ObjectKind kind, Word magic, int words);
    std::map<Word, std::unique_ptr<HostObject>> objects_;
    std::vector<HostObject*> spareGraphics_;
    mutable HostObject* lastFound_ = nullptr;  // objects are never erased, so this stays valid
    bool recycling_ = false;
    int serial_ = 0;
    int32_t outstandingPluginGraphics_ = 0;
};

// Paints a picture with its top-left corner at (left, top), as drawPicturePrimitive does: every
// pixel but transparentPixel ones, through the device context's clip.
void paintPicture(HDC dc, const HostObject& picture, int left, int top);

}  // namespace detail
}  // namespace bkhost
