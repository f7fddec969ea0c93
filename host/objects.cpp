/*
 * Creates the objects whose handles the plug-in holds, counts their references and finds them
 * again by handle. Every object goes through add(), which zeroes its word block, gives it one
 * reference and files it under the block's address. The make functions then fill in the words and
 * host-side data for their kind. release() marks an object at zero references but leaves it in the
 * map, so find() still returns it. With recycling on, released graphics contexts also wait in a
 * spare list from which makeGraphics() takes first.
 */
#include "host/objects.h"

#include <string.h>

#include <algorithm>

#include "host/canvas.h"

namespace bkhost {
namespace detail {
namespace {

constexpr int blockWords = 8;

// Where each kind keeps its reference count.
int refsWord(ObjectKind kind) { return kind == ObjectKind::string ? 2 : 1; }

// Makes log text that is plain ASCII: quotes, backslashes and unprintable bytes become \xNN, so a
// line feed shows as \x0A. Only the first 40 bytes are shown, and "..." marks a longer text.
std::string quoted(const char* bytes, size_t length) {
    std::string out = "\"";
    for (size_t i = 0; i < length && i < 40; ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    if (length > 40) out += "...";
    return out + "\"";
}

}  // namespace

// The count lives in the word block itself, so the plug-in sees each change at once.
int32_t HostObject::refs() const { return static_cast<int32_t>(words[refsWord(kind)]); }
void HostObject::setRefs(int32_t count) { words[refsWord(kind)] = static_cast<Word>(count); }

// The kind must be set before setRefs(), which uses it to choose the word, and the block must
// exist before handle() is taken as the map key. The returned reference stays valid as the map
// grows, because the map owns the object through a pointer.
HostObject& ObjectStore::add(ObjectKind kind, Word magic, int wordCount) {
    auto object = std::make_unique<HostObject>();
    object->kind = kind;
    object->words.reset(new Word[wordCount]());
    object->words[0] = magic;
    object->serial = ++serial_;
    object->setRefs(1);
    HostObject& ref = *object;
    objects_[object->handle()] = std::move(object);
    return ref;
}

// The storage is the length byte, the text, the tail and a NUL. "OK" without a tail takes 4 bytes:
// 2, 'O', 'K', 0. The length byte stops at 255, while word 3 holds the full count; neither
// includes the tail.
HostObject& ObjectStore::makeString(const char* bytes, size_t length, const std::string& tail) {
    HostObject& s = add(ObjectKind::string, stringMagic, blockWords);
    // The storage begins with a length byte; the plug-in reads the text from the second byte.
    s.storage.assign(length + tail.size() + 2, '\0');
    s.storage[0] = static_cast<char>(length > 255 ? 255 : length);
    if (length) memcpy(s.storage.data() + 1, bytes, length);
    if (!tail.empty()) memcpy(s.storage.data() + 1 + length, tail.data(), tail.size());
    s.originalText.assign(bytes, length);
    s.words[1] = static_cast<Word>(reinterpret_cast<uintptr_t>(s.storage.data()));
    s.words[3] = static_cast<Word>(length);
    s.label = quoted(bytes, length);
    return s;
}

// opaqueRows is filled only if no pixel is transparent and the pixel count is exactly width times
// height. Otherwise it stays empty, and paintPicture() goes pixel by pixel.
HostObject& ObjectStore::makePicture(int32_t width, int32_t height, std::vector<COLORREF> pixels, Word word24) {
    HostObject& p = add(ObjectKind::picture, pictureMagic, blockWords);
    p.words[2] = static_cast<Word>(width);
    p.words[3] = static_cast<Word>(height);
    p.words[6] = word24;
    p.pixels = std::move(pixels);
    const bool opaque = std::find(p.pixels.begin(), p.pixels.end(), transparentPixel) == p.pixels.end();
    if (width > 0 && height > 0 && opaque && p.pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height)) {
        p.opaqueRows.reserve(p.pixels.size());
        // Swaps red and blue, since a COLORREF is 0x00BBGGRR and the rows need 0x00RRGGBB:
        // 0x00332211 becomes 0x00112233.
        for (COLORREF c : p.pixels) p.opaqueRows.push_back(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
    }
    p.label = "picture#" + std::to_string(p.serial);
    return p;
}

HostObject& ObjectStore::makeReceiver(const std::string& name, bool withPerformAction, std::function<void()> during) {
    HostObject& r = add(ObjectKind::receiver, receiverMagic, blockWords);
    r.hasPerformAction = withPerformAction;
    r.during = std::move(during);
    r.label = name;
    return r;
}

HostObject& ObjectStore::makeGraphics(const std::shared_ptr<Canvas>& canvas, ControlState* control, bool fromPlugin) {
    // A spare context is still in the map under its old handle, so reuse only has to undo what
    // release() did: restore the magic, the count and the released flag. Its serial and label stay
    // as they were.
    if (!spareGraphics_.empty()) {
        HostObject& g = *spareGraphics_.back();
        spareGraphics_.pop_back();
        g.words[0] = graphicsMagic;
        g.setRefs(1);
        g.released = false;
        if (g.canvas != canvas) g.canvas = canvas;
        g.control = control;
        g.fromPlugin = fromPlugin;
        if (fromPlugin) ++outstandingPluginGraphics_;
        return g;
    }
    HostObject& g = add(ObjectKind::graphics, graphicsMagic, blockWords);
    g.canvas = canvas;
    g.control = control;
    g.fromPlugin = fromPlugin;
    if (fromPlugin) ++outstandingPluginGraphics_;
    g.label = "graphics#" + std::to_string(g.serial);
    return g;
}

HostObject* ObjectStore::find(Word handle) {
    return const_cast<HostObject*>(static_cast<const ObjectStore*>(this)->find(handle));
}

const HostObject* ObjectStore::find(Word handle) const {
    // Remembers the last hit, so repeated lookups of one handle skip the map. Misses are not
    // remembered.
    if (lastFound_ && lastFound_->handle() == handle) return lastFound_;
    auto it = objects_.find(handle);
    if (it == objects_.end()) return nullptr;
    lastFound_ = it->second.get();
    return lastFound_;
}

bool ObjectStore::retain(HostObject& object) {
    if (object.released) return false;
    object.setRefs(object.refs() + 1);
    return true;
}

// True means that a reference was dropped, not that the object is gone; with a count of 2 the
// first call returns true and the object lives on.
bool ObjectStore::release(HostObject& object) {
    if (object.released) return false;
    object.setRefs(object.refs() - 1);
    if (object.refs() > 0) return true;
    object.released = true;
    object.words[0] = releasedMagic;
    // Balances the increment in makeGraphics(). It runs once per life of the context, because a
    // released object is turned away at the top.
    if (object.kind == ObjectKind::graphics && object.fromPlugin) --outstandingPluginGraphics_;
    // Overwrites the text and tail but keeps the length byte and the final NUL, so a late reader
    // still finds an end to the string.
    if (object.kind == ObjectKind::string && object.storage.size() > 2)
        memset(object.storage.data() + 1, releasedTextByte, object.storage.size() - 2);
    if (recycling_ && object.kind == ObjectKind::graphics) {
        spareGraphics_.push_back(&object);  // its canvas stays, most likely to be the next one's too
        return true;
    }
    object.canvas.reset();  // a released graphics context no longer keeps its canvas
    return true;
}

// The order is that of the handles, which are addresses, not the order of creation; released
// objects are included.
std::vector<const HostObject*> ObjectStore::all() const {
    std::vector<const HostObject*> out;
    for (const auto& entry : objects_) out.push_back(entry.second.get());
    return out;
}

}  // namespace detail
}  // namespace bkhost
