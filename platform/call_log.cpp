// The call log: every routine of win32.h reports its name and arguments to the logger that a
// test or the host installed. Without a logger nothing is formatted.
#include <stdarg.h>
#include <stdio.h>

#include "platform/internal.h"

namespace bkp {

bkp_CallLogger g_logger = nullptr;
static void* g_loggerContext = nullptr;

namespace {

constexpr int bufferCount = 8;
constexpr int bufferSize = 96;

char* nextBuffer() {
    static char buffers[bufferCount][bufferSize];
    static int next = 0;
    next = (next + 1) % bufferCount;
    return buffers[next];
}

}  // namespace

void logCall(const char* name, const char* format, ...) {
    if (!g_logger) return;
    char args[512];
    va_list list;
    va_start(list, format);
    vsnprintf(args, sizeof args, format, list);
    va_end(list);
    // The logger may call back into the stand-in (the host draws, for one); it is not logged.
    bkp_CallLogger logger = g_logger;
    g_logger = nullptr;
    logger(name, args, g_loggerContext);
    g_logger = logger;
}

const char* nameOf(const void* handle) {
    if (!handle) return "NULL";
    char* out = nextBuffer();
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value <= COLOR_MENUBAR + 1) {  // FillRect's (HBRUSH)(COLOR_... + 1)
        snprintf(out, bufferSize, "COLOR+1(%u)", static_cast<unsigned>(value - 1));
        return out;
    }
    const Object* o = peek(handle);
    if (!o)
        snprintf(out, bufferSize, "dead:%p", handle);
    else if (o->stock)
        return o->stockName;
    else
        snprintf(out, bufferSize, "%s#%u", kindName(o->kind), o->serial);
    return out;
}

const char* rectText(const RECT* rect) {
    if (!rect) return "NULL";
    char* out = nextBuffer();
    snprintf(out, bufferSize, "(%ld,%ld,%ld,%ld)", rect->left, rect->top, rect->right, rect->bottom);
    return out;
}

const char* pointText(const POINT* point) {
    if (!point) return "NULL";
    char* out = nextBuffer();
    snprintf(out, bufferSize, "(%ld,%ld)", point->x, point->y);
    return out;
}

const char* quoted(const char* text, int length) {
    if (!text) return "NULL";
    char* out = nextBuffer();
    int n = 0;
    out[n++] = '"';
    for (int i = 0; (length < 0 ? text[i] != 0 : i < length) && n < bufferSize - 5; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out[n++] = (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    }
    out[n++] = '"';
    out[n] = 0;
    return out;
}

}  // namespace bkp

extern "C" void bkp_setCallLogger(bkp_CallLogger logger, void* context) {
    bkp::g_logger = logger;
    bkp::g_loggerContext = context;
}
