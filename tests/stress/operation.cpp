/*
 * Rebuilds the string arguments of operations and writes operations as log lines. A string is
 * never stored: buildText derives it from kind, length and salt, so a replay gets the same bytes
 * and the log can name a long one by those numbers. describe adds the nested operations to the
 * line that describeOne makes, calling itself for each of them.
 */
#include "tests/stress/operation.h"

#include <stdio.h>

#include "tests/stress/random.h"

namespace bkstress {
namespace {

// Captions, row texts and font names: the mapped font names in several spellings, names that
// only look like them, and mnemonic markers in every position.
const char* const words[] = {
    "OK",
    "Save",
    "&Save",
    "Save && Quit",
    "&",
    "&&",
    "a&",
    "&&&",
    "System",
    "application",
    "GENEVA",
    "Courier",
    "times",
    "Times ",
    "HELVETICA",
    "Helvetica",
    "osaka",
    "Arial",
    "MS Sans Serif",
    "x",
    " ",
    "Caption with several words",
};

// Indexed by TextArgument::Kind, so the order must match that enum.
const char* const kindNames[] = {"none", "null", "empty", "word", "ampersands", "binary", "huge", "current"};

}  // namespace

std::string buildText(const TextArgument& argument) {
    // Salt and length alone fix the seed, so equal arguments of one kind give equal text. Changing
    // this formula changes the text that every recorded salt of a random kind stands for.
    Rng rng(argument.salt * 0x2545F4914F6CDD1Dull + argument.length);
    std::string text;
    switch (argument.kind) {
        // Length is ignored here. The salt wraps around the list: with 22 words, salt 24 picks
        // index 2, "&Save". Adding or reordering words changes what existing salts mean.
        case TextArgument::word: return words[argument.salt % (sizeof words / sizeof words[0])];
        case TextArgument::ampersands:
            for (uint32_t i = 0; i < argument.length; ++i)
                text += rng.chance(80) ? '&' : static_cast<char>('a' + rng.below(26));
            return text;
        case TextArgument::binary:
            for (uint32_t i = 0; i < argument.length; ++i) {
                // NUL, 0xFF and '&' get one chance in eight each, far more than a uniform byte
                // would give them. The other five draws take any byte, these three included.
                const int r = rng.below(8);
                text += r == 0 ? '\0' : r == 1 ? '\xFF' : r == 2 ? '&' : static_cast<char>(rng.below(256));
            }
            return text;
        case TextArgument::huge:
            // The range is 32 to 126, printable ASCII, so a few more '&' come from the second draw
            // as well.
            for (uint32_t i = 0; i < argument.length; ++i)
                text += rng.chance(10) ? '&' : static_cast<char>(' ' + rng.below(95));
            return text;
        // none, null, empty and current all end up here as an empty string, so a caller that must
        // tell them apart has to look at the kind.
        default: return text;
    }
}

std::string describe(const TextArgument& argument) {
    switch (argument.kind) {
        case TextArgument::none: return "";
        case TextArgument::null: return "null";
        case TextArgument::empty: return "\"\"";
        case TextArgument::word: return "\"" + buildText(argument) + "\"";
        case TextArgument::current: return "(its current value)";
        // Only ampersands, binary and huge get here. Their bytes may be long or unprintable, so
        // the log gives the length and salt, which with the kind are enough to build them again.
        default:
            return std::string("<") + kindNames[argument.kind] + " " + std::to_string(argument.length) +
                   " bytes, salt " + std::to_string(argument.salt) + ">";
    }
}

namespace {
std::string describeOne(const Operation& op, size_t index);
}  // namespace

// Operations without nested ones give the plain line. The lead-in depends on the kind, since
// nested operations run at a different moment for each.
std::string describe(const Operation& op, size_t index) {
    std::string s = describeOne(op, index);
    if (op.inside.empty()) return s;
    s += op.kind == OpKind::mouseDown ? ", inside the menu loop: "
         : op.kind == OpKind::mouseUp ? ", inside receiver8's PerformAction: "
                                      : ", inside the handler: ";
    for (size_t i = 0; i < op.inside.size(); ++i) {
        // The index 0 is a placeholder: everything up to the first space is cut, so "#0 idle @3"
        // becomes "idle @3". Deeper nesting is written out by the same recursion.
        std::string inner = describe(op.inside[i], 0);
        s += (i ? "; " : "") + inner.substr(inner.find(' ') + 1);
    }
    return s;
}

namespace {

std::string describeOne(const Operation& op, size_t index) {
    char prefix[32];
    snprintf(prefix, sizeof prefix, "#%zu ", index);
    std::string s = prefix;
    // The number is the index of the place operation, not of a control. Host operations have
    // target -1 and show nothing.
    const std::string target = op.target >= 0 ? "@" + std::to_string(op.target) : "";
    auto n = [](int32_t v) { return std::to_string(v); };
    auto hex = [](uint32_t v) {
        char t[16];
        snprintf(t, sizeof t, "0x%08X", v);
        return std::string(t);
    };
    switch (op.kind) {
        case OpKind::place:
            return s + "place " + op.name + " (" + n(op.a) + ", " + n(op.b) + ", " + n(op.c) + ", " + n(op.d) + ")";
        case OpKind::destroy: return s + "destroy " + target;
        case OpKind::setBounds:
            return s + "setBounds " + target + " (" + n(op.a) + ", " + n(op.b) + ", " + n(op.c) + ", " + n(op.d) + ")";
        case OpKind::setEnabled:
            return s + "setEnabled " + target + " " + (op.a ? "true" : "false") + " high " + hex(op.word);
        case OpKind::setVisible: return s + "setVisible " + target + " " + hex(op.word);
        case OpKind::redraw:
            return s + (op.b ? "redrawSecondary " : "redraw ") + target +
                   (op.a ? " with graphics" : " without graphics");
        case OpKind::mouseDown:
            // Printed as signed, so 0xFFFFFFFF reads as -1.
            return s + "mouseDown " + target + " (" + n(op.a) + ", " + n(op.b) + ") menu answers " +
                   n(static_cast<int32_t>(op.word)) +
                   (op.c == 1   ? ", redraw inside the menu loop"
                    : op.c == 2 ? ", record moved inside the menu loop"
                    : op.c == 3 ? ", DeleteAllRows inside the menu loop"
                    : op.c == 4 ? ", the button closed inside the menu loop"
                    : op.c == 5 ? ", @" + n(op.d) + " closed inside the menu loop"
                                : std::string());
        case OpKind::mouseDrag: return s + "mouseDrag " + target + " (" + n(op.a) + ", " + n(op.b) + ")";
        case OpKind::mouseUp: return s + "mouseUp " + target + " (" + n(op.a) + ", " + n(op.b) + ")";
        case OpKind::idle: return s + "idle " + target;
        case OpKind::callSlot: return s + "slot " + n(op.a) + " " + target;
        case OpKind::setProperty: {
            // The later tests override the earlier ones: text replaces the number, and a = 1 or 2
            // replaces both with a picture.
            std::string value = hex(op.word) + " (" + n(static_cast<int32_t>(op.word)) + ")";
            if (op.text.kind != TextArgument::none) value = describe(op.text);
            if (op.a == 1) value = op.object >= 0 ? "picture " + n(op.object) : "null picture";
            if (op.a == 2) value = "a new picture sized as picture " + n(op.object) + ", let go of at once";
            return s + "set " + op.name + " " + target + " = " + value;
        }
        case OpKind::getProperty: return s + "get " + op.name + " " + target;
        case OpKind::callMethod: {
            std::string args;
            if (op.name == "RemoveRow" || op.name == "List") args = n(op.a);
            if (op.name == "InsertRow") args = n(op.a) + ", " + describe(op.text);
            if (op.name == "AddRow") args = describe(op.text);
            // Matched by substring, so every method with this in its name shows its receiver.
            if (op.name.find("ActionNotificationReceiver") != std::string::npos) args = "receiver " + n(op.object);
            return s + op.name + " " + target + (args.empty() ? "" : " (" + args + ")");
        }
        case OpKind::assignList: return s + "List(" + n(op.a) + ") " + target + " = " + describe(op.text);
        case OpKind::setHandler:
            return s + "handler " + op.name + " " + target + " answering " + hex(op.word) +
                   (op.c == 1   ? ", moving the record"
                    : op.c == 2 ? ", closing its control"
                    : op.c == 3 ? ", closing @" + n(op.d)
                                : std::string());
        case OpKind::removeHandler: return s + "no handler " + op.name + " " + target;
        case OpKind::setClock: return s + "clock = " + std::to_string(op.word) + " ms";
        case OpKind::advanceClock: return s + "clock += " + std::to_string(op.word) + " ms";
        case OpKind::setDataOffset: return s + "dataOffset of " + op.name + " = " + n(op.a);
        case OpKind::setCanvasClip:
            return s + "canvas clip " + target + " (" + n(op.a) + ", " + n(op.b) + ", " + n(op.c) + ", " + n(op.d) +
                   ")";
        case OpKind::clearCanvasClip: return s + "no canvas clip " + target;
        case OpKind::hostDefault:
            return s + "host default " + op.name + " = " +
                   (op.text.kind != TextArgument::none ? describe(op.text) : hex(op.word)) + (op.a ? " (absent)" : "");
        case OpKind::failGdi:
            // With name "pen" and a = 4, b = 0 reads "the 4th pen creation fails" and b = 1 reads
            // "every pen creation from the 4th on fails".
            if (op.a == 0) return s + "every " + op.name + " creation succeeds";
            return s + (op.b ? "every " + op.name + " creation from the " : "the ") + n(op.a) + "th " +
                   (op.b ? "on fails" : op.name + " creation fails");
        case OpKind::moveRecord: return s + "move the records of " + target;
        case OpKind::renumberEvents: return s + "renumber the events of " + op.name;
    }
    // Reached only by a kind that has no case above.
    return s + "?";
}

}  // namespace

}  // namespace bkstress
