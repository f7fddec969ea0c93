/*
 * Builds the BASIC reference as one Markdown string from a running host. The registration records
 * give the classes, properties, methods and events, live controls give the defaults and the redraw
 * behaviour, and hand-written notes and examples are looked up by class and member name. An index
 * table comes first, then a section for each class in the same order. The host is the shared
 * state: controls are placed on it and destroyed again while the text is written, and its defaults
 * have to be configured beforehand for the environment's values to be recognised.
 */
#include "tools/reference.h"

#include <stdint.h>

#include <sstream>

#include "tools/reference_examples.h"
#include "tools/reference_notes.h"

namespace bktools {
namespace {

using bkhost::ClassInfo;
using bkhost::Control;
using bkhost::Host;
using bkhost::PropertyInfo;
using bkhost::Word;

// What the environment hands a new control; the reference names these values as the
// environment's instead of printing the emulated host's choice.
const char* const environmentCaption = "Untitled";
// These three values are both handed to the host and compared with what a control reports, so the
// two uses cannot drift apart.
const char* const environmentFont = "Arial";
// The match is by value alone: a TextSize that a control itself starts at 12 is also described as
// the environment's default.
constexpr int32_t environmentFontSize = 12;

// Escapes the pipe, which would otherwise end a Markdown table cell early: "a|b" becomes "a\|b".
// Nothing else is changed, so a note meant for a table has to stay on one line.
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// Lower-cases A to Z only, without consulting the locale: "LittleArrows" gives "littlearrows". The
// result serves both as the link target of the class heading and as the picture's file name.
std::string anchor(const std::string& name) {
    std::string out;
    for (char c : name) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// Records may spell a type with or without the capital; any other spelling matches none of these
// three tests and ends as "?" in the default column. The string test also decides whether a value
// read from a control has to be released.
bool isString(const PropertyInfo& p) { return p.type == "String" || p.type == "string"; }
bool isBoolean(const PropertyInfo& p) { return p.type == "Boolean" || p.type == "boolean"; }
bool isInteger(const PropertyInfo& p) { return p.type == "Integer" || p.type == "integer"; }

// The position in the list is the number BASIC code uses. With two entries but a meaning only for
// the first, the result is "`0` first meaning; `1` (no description)", so a forgotten note shows in
// the reference.
std::string enumerationValues(const std::string& className, const PropertyInfo& p) {
    const std::vector<const char*>* meanings = enumerationMeanings(className, p.name);
    std::string out;
    for (size_t i = 0; i < p.enumEntries.size(); ++i) {
        if (i) out += "; ";  // the meanings themselves may hold commas
        out +=
            "`" + std::to_string(i) + "` " + (meanings && i < meanings->size() ? (*meanings)[i] : "(no description)");
    }
    return out;
}

// Returns the meaning with a leading space and parentheses, ready to follow the number, or an
// empty string when there is none. The negative test has to come before the casts to size_t, which
// would turn -1 into a huge index.
std::string meaningOf(const std::string& className, const PropertyInfo& p, int32_t value) {
    const std::vector<const char*>* meanings = enumerationMeanings(className, p.name);
    if (!meanings || value < 0 || static_cast<size_t>(value) >= meanings->size() ||
        static_cast<size_t>(value) >= p.enumEntries.size())
        return std::string();
    return std::string(" (") + (*meanings)[static_cast<size_t>(value)] + ")";
}

// The value a freshly placed control reports, as a BASIC programmer would read it.
std::string defaultValue(Host& host, Control& control, const std::string& className, const PropertyInfo& p) {
    const Word value = control.getProperty(p.name);
    if (isString(p)) {
        // A zero word stands for the empty string, so there is nothing to read or release.
        if (!value) return "\"\"";
        const std::string text = host.text(value);
        // The text has been copied into a std::string by now, so the comparisons below don't
        // depend on the released word.
        host.release(value);
        if (p.name == "Caption" && text == environmentCaption) return "the environment's default caption";
        if (p.name == "TextFont" && text == environmentFont) return "the environment's default font";
        return "\"" + text + "\"";
    }
    if (isBoolean(p)) return value ? "True" : "False";
    if (isInteger(p)) {
        // The signed cast keeps a negative default negative instead of printing it as a large
        // unsigned number.
        const int32_t number = static_cast<int32_t>(value);
        if (p.name == "TextSize" && number == environmentFontSize) return "the environment's default size";
        return std::to_string(number) + meaningOf(className, p, number);
    }
    if (p.type == "Picture") return value ? "a picture" : "none";
    // A type not handled above still gets a visible mark in the table.
    return "?";
}

// The callbacks of the class that the environment calls on the mouse and on idle time.
std::string reactions(const ClassInfo& info) {
    // The order of this table is the order of the words in the sentence. A nonzero slot in the
    // class record counts as a reaction, so press and release callbacks alone give "press,
    // release".
    static const struct {
        int slot;
        const char* what;
    } callbacks[] = {{bkhost::slotMouseDown, "press"},
                     {bkhost::slotMouseDrag, "drag"},
                     {bkhost::slotMouseUp, "release"},
                     {bkhost::slotIdle, "idle time"}};
    std::string out;
    for (const auto& c : callbacks)
        if (info.slots[static_cast<size_t>(c.slot)]) out += std::string(out.empty() ? "" : ", ") + c.what;
    return out.empty() ? "nothing" : out;
}

// What the enumerated properties do with numbers outside their lists, and why a list may hold two
// numbers with one look.
void writeEnumerationRemarks(std::ostringstream& out, const ClassInfo& info) {
    // The lines are collected first so that the heading appears only if some property has a
    // remark. The shared explanation of equal looks follows once, however many properties need it.
    std::string lines;
    bool sameLook = false;
    for (const PropertyInfo& p : info.properties) {
        if (p.enumEntries.empty()) continue;
        const EnumerationRemark* remark = enumerationRemark(info.name, p.name);
        if (!remark) continue;
        lines += "- `" + p.name + "`: " + remark->outOfRange;
        if (remark->sameLook) {
            lines += std::string(" ") + remark->sameLook;
            sameLook = true;
        }
        lines += "\n";
    }
    if (lines.empty()) return;
    out << "### Numbers outside the lists\n\n" << lines << "\n";
    if (sameLook) out << sameLookReason() << "\n\n";
}

void writeExamples(std::ostringstream& out, const ClassInfo& info) {
    // Delays the heading until the first match, so a class without examples gets no empty section.
    bool any = false;
    for (const BasicExample& example : basicExamples()) {
        if (info.name != example.className) continue;
        if (!any) out << "### Examples\n\n";
        any = true;
        // The closing fence follows the code directly, so the code has to end with a line break of
        // its own.
        out << example.text << "\n\n```vb\n" << example.code << "```\n\n";
    }
}

// Writes one class section. Missing notes leave out their paragraphs, while the tables and
// sentences drawn from the record are still written.
void writeClass(std::ostringstream& out, Host& host, const ClassInfo& info) {
    const ClassNotes* notes = classNotes(info.name);
    out << "## " << info.name << "\n\n";
    out << "![" << info.name << " in its looks, drawn by bevelkit.dll](" << picturePath(info.name) << ")\n\n";
    if (notes) out << notes->summary << "\n\n";
    out << "Default size " << info.defaultWidth << " x " << info.defaultHeight << " pixels.\n\n";

    out << "### Properties\n\n";
    if (info.properties.empty()) {
        out << "None.\n\n";
    } else {
        // One control serves for reading all the defaults. The redraw test sets properties on
        // separate controls, so it cannot disturb the values read here. If placing fails, the
        // defaults print as "?".
        Control* control = host.place(info.name);
        out << "| Group | Property | Type | Default | Set from code | Values and notes |\n"
               "|---|---|---|---|---|---|\n";
        bool late = false;
        for (const PropertyInfo& p : info.properties) {
            std::string values = p.enumEntries.empty() ? std::string() : enumerationValues(info.name, p);
            if (const char* note = propertyNote(info.name, p.name))
                values += (values.empty() ? "" : ". ") + std::string(note);
            const bool redraws = redrawsWhenSet(host, info.name, p);
            // One property without a redraw is enough to bring in the explanation below the table.
            late = late || !redraws;
            out << "| " << cell(p.group) << " | `" << cell(p.name) << "` | " << cell(p.type) << " | "
                << cell(control ? defaultValue(host, *control, info.name, p) : "?") << " | "
                << (redraws ? "redraws" : "no redraw") << " | " << cell(values) << " |\n";
        }
        out << "\n";
        if (late)
            out << "Code that sets a property marked no redraw stores the new value without asking the environment to "
                   "repaint the control: a change of look shows the next time the environment paints it. The user "
                   "guide's \"Setting properties from code\" says how to show it at once.\n\n";
        if (control) host.destroy(control);
    }

    out << "### Methods\n\n";
    if (info.methods.empty()) {
        out << "None.\n\n";
    } else {
        out << "| Declaration | What it does |\n|---|---|\n";
        for (const bkhost::MethodInfo& m : info.methods) {
            const char* note = methodNote(info.name, m.name());
            out << "| `" << cell(m.declaration) << "` | " << cell(note ? note : "") << " |\n";
        }
        out << "\n";
    }

    out << "### Events\n\n";
    if (info.events.empty()) {
        out << "None.\n\n";
    } else {
        out << "| Declaration | When |\n|---|---|\n";
        for (const bkhost::EventInfo& e : info.events) {
            const char* note = eventNote(info.name, e.name());
            out << "| `" << cell(e.declaration) << "` | " << cell(note ? note : "") << " |\n";
        }
        out << "\n";
    }

    if (info.interfaces) {
        out << "### Interface\n\n`" << *info.interfaces << "`";
        for (const bkhost::BindingInfo& b : info.bindings)
            if (b.text) out << ", listed by the environment as \"" << *b.text << "\"";
        out << ". Objects registered with `addActionNotificationReceiver` implement "
               "`actionNotificationReceiver` and receive `PerformAction`.\n\n";
    }

    writeEnumerationRemarks(out, info);

    out << "### Under the mouse\n\n";
    // The note is written by hand, while the sentence after it comes from the callback slots of
    // the built class.
    if (notes) out << notes->mouse << "\n\n";
    out << "Reacts to: " << reactions(info) << ".\n\n";

    writeExamples(out, info);
}

}  // namespace

std::string picturePath(const std::string& className) { return "pictures/" + anchor(className) + ".png"; }

// The property set to the value it already has, on a control of its own.
bool redrawsWhenSet(Host& host, const std::string& className, const PropertyInfo& p) {
    // A control that cannot be placed counts as not redrawing.
    Control* control = host.place(className);
    if (!control) return false;
    const Word value = control->getProperty(p.name);
    // Counted after placing and reading, so that only requests made by the set itself make the
    // difference. Writing back the value just read also suits every property type without
    // inventing a test value.
    const int before = control->invalidations();
    control->setProperty(p.name, value);
    const bool redraws = control->invalidations() > before;
    // The string is released only after the set has used it.
    if (isString(p) && value) host.release(value);
    host.destroy(control);
    return redraws;
}

// Call this before basicReference, which does not do it itself; otherwise the defaults are printed
// as plain values whenever the host's own choice differs from these constants.
void configureReferenceHost(Host& host) {
    host.setDefaultCaption(std::string(environmentCaption));
    host.setDefaultFont(std::string(environmentFont));
    host.setDefaultFontSize(environmentFontSize);
}

std::string basicReference(Host& host) {
    std::vector<ClassInfo> classes;
    // The records are read once, and the index and the sections both follow this order, which the
    // introduction calls the palette order.
    for (bkhost::Word definition : host.registeredDefinitions()) classes.push_back(bkhost::readClassInfo(definition));

    std::ostringstream out;
    // BK_VERSION has to be a string literal, because it is joined to its neighbours at compile
    // time.
    out << "# BASIC reference\n\n"
           "bevelkit " BK_VERSION ".\n\n"
           "<!-- Generated by tools/write-reference from the registration records of the built bevelkit.dll. "
           "Edit tools/reference_notes.cpp and tools/reference_examples.cpp, not this file. -->\n\n"
           "The classes that bevelkit adds to the environment's control palette, in palette order. Defaults are "
           "the values of a freshly placed control. Enumerated properties take the numbers listed; the "
           "environment shows its own names for them. Each class shows its looks as the built DLL draws them, each "
           "pixel enlarged three times, and ends with short BASIC examples. To try every property, method and "
           "event of a class before writing code, and get the BASIC for what you did, use the playground's "
           "workbench: [Trying the controls first](user-guide.md#trying-the-controls-first) in the user guide.\n\n"
           "| Class | Default size | Properties | Methods | Events |\n|---|---|---|---|---|\n";
    for (const ClassInfo& info : classes)
        out << "| [" << info.name << "](#" << anchor(info.name) << ") | " << info.defaultWidth << " x "
            << info.defaultHeight << " | " << info.properties.size() << " | " << info.methods.size() << " | "
            << info.events.size() << " |\n";
    // A class that has notes but is not registered still gets a row, marked "not built" and
    // without a link, since no section is written for it.
    for (const ClassNotes& notes : allClassNotes()) {
        bool registered = false;
        for (const ClassInfo& info : classes) registered = registered || info.name == notes.className;
        if (!registered) out << "| " << notes.className << " | not built | | | |\n";
    }
    out << "\n";
    for (const ClassInfo& info : classes) writeClass(out, host, info);
    return out.str();
}

}  // namespace bktools
