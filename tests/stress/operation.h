// One step of a randomized host sequence: a plain value, complete in itself, so that any subset
// of a sequence can be replayed on a fresh Host. Controls are named by the index of the
// operation that placed them; an operation whose control was never placed (or is gone) in a
// replayed subset is skipped.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace bkstress {

// A string argument, built afresh each time the operation runs.
struct TextArgument {
    enum Kind : uint8_t {
        none,        // the operation takes no string
        null,        // a null HostString
        empty,       // ""
        word,        // one of a fixed list of words, captions and font names
        ampersands,  // `length` bytes, mostly '&'
        binary,      // `length` arbitrary bytes, NUL and 0xFF included
        huge,        // `length` (64 KiB) printable bytes with mnemonic markers
        current,     // the property's own value as the host reads it, written back
    };
    Kind kind = none;
    uint32_t length = 0;
    uint32_t salt = 0;

    bool makesString() const { return kind != none && kind != null && kind != current; }
};

std::string buildText(const TextArgument& argument);
std::string describe(const TextArgument& argument);

enum class OpKind : uint8_t {
    place,  // name = class; a, b, c, d = left, top, right, bottom
    destroy,
    setBounds,   // a, b, c, d = left, top, right, bottom
    setEnabled,  // a = enabled; word = the answer's bits above the low byte
    setVisible,  // word = GetControlVisible's answer
    redraw,      // a = with graphics; b = the secondary slot
    mouseDown,   // a, b = x, y; word = the menu item the scripted menu returns; c = what happens inside the
                 // menu loop: 0 nothing, 1 the host redraws, 2 the host moves the record, 3 DeleteAllRows,
                 // 4 BASIC code closes the button, 5 it closes the control placed by operation d; then
                 // `inside` runs inside the menu loop
    mouseDrag,   // a, b = x, y
    mouseUp,     // a, b = x, y; `inside` runs inside each PerformAction of receiverRunningCode
    idle,
    callSlot,       // a = slot number
    setProperty,    // name = property; word = value; text = a string value; a = 1: object is a picture (-1 null),
                    // a = 2: a new picture the size of picture `object`, which the host lets go of right after
    getProperty,    // name = property
    callMethod,     // name = method; a, b = integer arguments; text; object = receiver
    assignList,     // a = row; text
    setHandler,     // name = event; word = the handler's 32-bit result; c = what the handler does besides:
                    // 0 nothing, 1 the host moves the record, 2 it closes its own control, 3 it closes the
                    // control placed by operation d; then `inside` runs inside the handler
    removeHandler,  // name = event
    setClock,       // word = milliseconds
    advanceClock,   // word = milliseconds
    setDataOffset,  // name = class; a = offset
    setCanvasClip,  // a, b, c, d = left, top, right, bottom in bounds coordinates
    clearCanvasClip,
    hostDefault,     // name = "font", "caption", "fontSize", "charset", "background", "constant"; text; word; a
    failGdi,         // name = "pen", "brush", "font", "region": from now on the a-th creation of that kind fails
                     // (a = 0: none), with b = 1 every one from the a-th on
    moveRecord,      // the host moves the records of the target's class by 8 bytes
    renumberEvents,  // name = class: the host gives its events new ids
};

struct Operation {
    OpKind kind = OpKind::idle;
    int target = -1;  // index of the place operation of the control, -1 for host operations
    std::string name;
    int32_t a = 0, b = 0, c = 0, d = 0;
    uint32_t word = 0;
    TextArgument text;
    int object = -1;
    // What BASIC code does inside the events this operation raises or sets up (see OpKind): setters,
    // methods, bounds, enabling and showing of any control, records moved, events renumbered.
    std::vector<Operation> inside;
};

// "#12 AddRow BevelButton@3 "&Save"": one line of an operation log.
std::string describe(const Operation& op, size_t index);

}  // namespace bkstress
