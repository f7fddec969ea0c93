/*
 * Builds the table of looks from small nested helpers and brings a live control into any one of
 * them. The helpers each take a Look by value, change one aspect and return it, and everyLook
 * composes them into the list that catalogue keeps. reach then plays a look onto a control:
 * properties first, then the disabled state, then a press or idle calls. mismatchesWithRecords
 * compares the same list with the classes and properties the plug-in registers, so that a stale
 * table shows up as text.
 */
#include "looks/catalogue.h"

namespace bklooks {
namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;

// The innermost call of each entry; what it leaves alone keeps the defaults of Look, so a plain
// look is enabled, has no caption of its own and needs no press or idle calls.
Look look(const char* className, std::string name, int width, int height, std::vector<Setting> settings = {}) {
    Look l;
    l.className = className;
    l.name = std::move(name);
    l.width = width;
    l.height = height;
    l.settings = std::move(settings);
    return l;
}

// The point counts from the control's corner, and reach adds the bounds. A look has a single
// Reach, so wrapping it in both pressedAt and afterIdleCalls would keep only the outer one.
Look pressedAt(int x, int y, Look l) {
    l.reach = Reach::pressHeld;
    l.pressX = x;
    l.pressY = y;
    return l;
}

Look afterIdleCalls(int count, Look l) {
    l.reach = Reach::idleCalls;
    l.idleCalls = count;
    return l;
}

Look disabled(Look l) {
    l.disabled = true;
    return l;
}

// An empty text still counts as a caption: the optional then holds "", and reach sets Caption to
// it. Leaving this wrapper out keeps the host's default instead, which is why the icon look passes
// "".
Look captioned(std::string text, Look l) {
    l.caption = std::move(text);
    return l;
}

Look withPicture(const char* property, Look l) {
    l.pictureProperty = property;
    return l;
}

// A caption of `bytes` bytes, with a mnemonic marker first or with none. Stripping a caption
// with a marker takes a copy on the stack below 256 bytes and a heap block from 256 on; one
// without a marker is measured as it stands at any length.
std::string longCaption(int bytes, bool mnemonic) {
    // The marker replaces the first letter rather than being added, so the length stays exact on
    // either side of the 256 limit: 256 with a marker is '&' and 255 letters.
    std::string text(static_cast<size_t>(bytes), 'W');
    if (mnemonic) text[0] = '&';
    return text;
}

std::string frame(int n) { return "frame " + std::to_string(n); }

// The bevel buttons show the host's default caption unless the look sets one.
// clang-format off
std::vector<Look> everyLook() {
    // Entries are evaluated from the inside out: pressedAt(30, 11, look(...)) takes the finished
    // 60 x 22 look and adds a press near its middle. Looks of one class stand together, and the
    // order in which classes first appear here is the order catalogueClasses returns.
    return {
        look("BevelButton", "normal",      60, 22),
        look("BevelButton", "value",       60, 22, {{"Value", 1}}),
        pressedAt(30, 11, look("BevelButton", "pressed", 60, 22)),
        disabled(look("BevelButton", "disabled", 60, 22)),
        look("BevelButton", "bevel 1",     60, 22, {{"Bevel", 1}}),
        look("BevelButton", "bevel 2",     60, 22, {{"Bevel", 2}}),
        captioned("&Save", look("BevelButton", "mnemonic", 60, 22)),
        look("BevelButton", "menu below",  60, 22, {{"HasMenu", 1}}),
        look("BevelButton", "menu right",  60, 22, {{"HasMenu", 2}}),
        captioned("", withPicture("Icon", look("BevelButton", "icon", 28, 28))),
        withPicture("Icon", look("BevelButton", "icon, caption beside", 100, 28,
                                 {{"IconAlign", 0}, {"IconDX", 4}, {"CaptionPlacement", 2}, {"CaptionDelta", 4}})),
        captioned(longCaption(255, false), look("BevelButton", "caption 255 bytes",          60, 22)),
        captioned(longCaption(256, false), look("BevelButton", "caption 256 bytes",          60, 22)),
        captioned(longCaption(255, true),  look("BevelButton", "mnemonic caption 255 bytes", 60, 22)),
        captioned(longCaption(256, true),  look("BevelButton", "mnemonic caption 256 bytes", 60, 22)),
        captioned(longCaption(257, true),  look("BevelButton", "mnemonic caption 257 bytes", 60, 22)),

        look("ChasingArrows", frame(0), 16, 16),
        afterIdleCalls(1, look("ChasingArrows", frame(1), 16, 16)),
        afterIdleCalls(2, look("ChasingArrows", frame(2), 16, 16)),
        afterIdleCalls(3, look("ChasingArrows", frame(3), 16, 16)),
        afterIdleCalls(4, look("ChasingArrows", frame(4), 16, 16)),
        afterIdleCalls(5, look("ChasingArrows", frame(5), 16, 16)),
        afterIdleCalls(6, look("ChasingArrows", frame(6), 16, 16)),
        afterIdleCalls(7, look("ChasingArrows", frame(7), 16, 16)),

        look("LittleArrows", "normal", 13, 23),
        pressedAt(5, 5,  look("LittleArrows", "up pressed",   13, 23)),
        pressedAt(5, 17, look("LittleArrows", "down pressed", 13, 23)),
        disabled(look("LittleArrows", "disabled", 13, 23)),

        look("Placard", "normal", 64, 64),
        look("Placard", "value",  64, 64, {{"Value", 1}}),
        disabled(look("Placard", "disabled", 64, 64)),

        look("Separator", "horizontal", 64, 4),
        look("Separator", "vertical",   4, 64),

        look("PopupArrow", "right",       10, 10, {{"Facing", 0}}),
        look("PopupArrow", "left",        10, 10, {{"Facing", 1}}),
        look("PopupArrow", "up",          10, 10, {{"Facing", 2}}),
        look("PopupArrow", "down",        10, 10, {{"Facing", 3}}),
        look("PopupArrow", "right small", 10, 10, {{"Facing", 4}}),
        look("PopupArrow", "left small",  10, 10, {{"Facing", 5}}),
        look("PopupArrow", "up small",    10, 10, {{"Facing", 6}}),
        look("PopupArrow", "down small",  10, 10, {{"Facing", 7}}),

        look("DisclosureTriangle", "right",    12, 12),
        look("DisclosureTriangle", "left",     12, 12, {{"Facing", 1}}),
        look("DisclosureTriangle", "expanded", 12, 12, {{"Value", 1}}),
        pressedAt(3, 3, look("DisclosureTriangle", "pressed", 12, 12)),
        disabled(look("DisclosureTriangle", "disabled", 12, 12)),

        look("ImageWell", "empty", 32, 32),
        withPicture("Image", look("ImageWell", "picture", 32, 32)),
    };
}
// clang-format on

}  // namespace

// The loop does not stop at the first match, so the last of several settings for one property
// wins, just as it does when reach sets them in order. PopupArrow "left" answers 1 for Facing
// whatever `otherwise` is, while DisclosureTriangle "right" sets nothing and answers `otherwise`.
int32_t Look::setting(const char* property, int32_t otherwise) const {
    for (const Setting& s : settings)
        if (std::string(s.property) == property) otherwise = s.value;
    return otherwise;
}

const std::vector<Look>& catalogue() {
    // Built on the first call and never deleted, so references into the table stay valid even in
    // code that runs while static objects are being destroyed.
    static const std::vector<Look>* const looks = new std::vector<Look>(everyLook());
    return *looks;
}

std::vector<std::string> catalogueClasses(const std::vector<Look>& looks) {
    std::vector<std::string> classes;
    for (const Look& look : looks) {
        // A linear search keeps the classes in order of first appearance, which a sorted set would
        // lose.
        bool listed = false;
        for (const std::string& name : classes) listed = listed || name == look.className;
        if (!listed) classes.push_back(look.className);
    }
    return classes;
}

// The press or the idle calls come last so that they act on a control that already has its
// caption, picture, settings and enabled state.
void reach(Host& host, Control& control, const Look& look, Word picture) {
    if (look.caption) {
        const Word text = host.makeString(*look.caption);
        control.setProperty("Caption", text);
        host.release(text);  // the control keeps its own reference
    }
    if (look.pictureProperty) control.setProperty(look.pictureProperty, picture);
    for (const Setting& s : look.settings) control.setProperty(s.property, static_cast<Word>(s.value));
    if (look.disabled) control.setEnabled(false);
    // Turns the look's press point into the coordinates of the bounds: for a control at (100,50),
    // a press at (5,17) goes to (105,67).
    const bkhost::Rect16 b = control.bounds();
    switch (look.reach) {
        case Reach::setUp: break;
        case Reach::pressHeld: control.mouseDown(b.left + look.pressX, b.top + look.pressY); break;
        case Reach::idleCalls:
            for (int i = 0; i < look.idleCalls; ++i) control.idle();
            break;
    }
}

// Compares in three passes: registered classes without a look, listed classes that are not
// registered, then the properties each look sets. The last pass gives a line per look, so one
// missing property can appear several times.
std::vector<std::string> mismatchesWithRecords(const Host& host, const std::vector<Look>& looks) {
    std::vector<std::string> found;
    const std::vector<std::string> registered = host.registeredClassNames(), listed = catalogueClasses(looks);
    auto contains = [](const std::vector<std::string>& names, const std::string& name) {
        for (const std::string& n : names)
            if (n == name) return true;
        return false;
    };
    for (const std::string& name : registered)
        if (!contains(listed, name)) found.push_back(name + ": registered, but the catalogue has no look of it");
    for (const std::string& name : listed)
        if (!contains(registered, name)) found.push_back(name + ": in the catalogue, but not registered");
    for (const Look& look : looks) {
        // The pass above has already reported this class, and classInfo should only be asked about
        // registered ones.
        if (!contains(registered, look.className)) continue;
        const bkhost::ClassInfo info = host.classInfo(look.className);
        // Gathers the names that reach passes to setProperty. The disabled state is left out
        // because reach changes it through setEnabled. A new property field in Look has to be
        // added both here and in reach.
        std::vector<const char*> properties;
        if (look.caption) properties.push_back("Caption");
        if (look.pictureProperty) properties.push_back(look.pictureProperty);
        for (const Setting& s : look.settings) properties.push_back(s.property);
        for (const char* property : properties)
            if (!info.property(property))
                found.push_back(look.fullName() + ": sets " + property + ", which the class does not declare");
    }
    return found;
}

}  // namespace bklooks
