// The calling shape of everything that crosses the host boundary.
#pragma once

#include <stdint.h>

static_assert(sizeof(void*) == 4, "the host reads 32-bit records: build for a 32-bit target");

// Every routine the host calls, and every host routine the plug-in calls, is cdecl.
#define BK_CDECL __attribute__((cdecl))

#if defined(_WIN32)
#define BK_EXPORT extern "C" __declspec(dllexport)
#else
#define BK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace bk {

// The host's handle of one placed control: a byte address. A class's own record lies at
// this address plus the class's dataOffset, which the host writes into the definition.
using ControlInstance = unsigned char*;

struct HostStringObject;
struct HostPictureObject;
struct HostGraphicsObject;
struct HostObject;
using HostString = HostStringObject*;
using HostPicture = HostPictureObject*;
using HostGraphics = HostGraphicsObject*;
using HostObjectHandle = HostObject*;

// Bounds as the host reports them: top, left, bottom, right; right and bottom exclusive.
struct Rect16 {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
static_assert(sizeof(Rect16) == 8, "Rect16 is four int16 words");

struct Point16 {
    int16_t v;
    int16_t h;
};
static_assert(sizeof(Point16) == 4, "Point16 is two int16 words");

// Filled by lockPictureDescription: words 2 and 3 are the width and height in pixels.
struct PictureDescription {
    int32_t hostWord0;
    int32_t hostWord1;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(PictureDescription) == 16, "PictureDescription is four words");

}  // namespace bk
