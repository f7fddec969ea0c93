#include "looks/catalogue.h"

namespace bklooks {
namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;

Look make(const char* className, std::string name, int width, int height, std::vector<Setting> settings = {}) {
    Look look;
    look.className = className;
    look.name = std::move(name);
    look.width = width;
    look.height = height;
    look.settings = std::move(settings);
    return look;
}

Look pressed(Look look, int x, int y) {
    look.reach = Reach::pressHeld;
    look.pressX = x;
    look.pressY = y;
    return look;
}

Look disabled(Look look) {
    look.disabled = true;
    return look;
}

Look withCaption(Look look, std::string text) {
    look.caption = std::move(text);
    return look;
}

// A caption of `bytes` bytes; with a mnemonic it starts with the marker, so its stripped copy
// is one byte shorter. The stripped copy lives on the stack below 256 bytes and on the heap
// from there on.
std::string longCaption(int bytes, bool mnemonic) {
    std::string text(static_cast<size_t>(bytes), 'W');
    if (mnemonic) text[0] = '&';
    return text;
}

std::vector<Look> bevelButtonLooks() {
    const Look normal = make("BevelButton", "normal", 60, 22);
    auto set = [&normal](const char* name, std::vector<Setting> settings) {
        Look look = normal;
        look.name = name;
        look.settings = std::move(settings);
        return look;
    };
    std::vector<Look> looks = {
        normal,
        set("value", {{"Value", 1}}),
        pressed(set("pressed", {}), 30, 11),
        disabled(set("disabled", {})),
        set("bevel 1", {{"Bevel", 1}}),
        set("bevel 2", {{"Bevel", 2}}),
        withCaption(set("mnemonic", {}), "&Save"),
        set("menu below", {{"HasMenu", 1}}),
        set("menu right", {{"HasMenu", 2}}),
    };
    Look icon = withCaption(set("icon", {}), "");
    icon.width = icon.height = 28;
    icon.pictureProperty = "Icon";
    looks.push_back(icon);
    Look beside = set("icon, caption beside",
                      {{"IconAlign", 0}, {"IconDX", 4}, {"CaptionPlacement", 2}, {"CaptionDelta", 4}});
    beside.width = 100;
    beside.height = 28;
    beside.pictureProperty = "Icon";
    looks.push_back(beside);
    // Long captions about the 256 bytes a stripped copy has on the stack: without a marker the
    // caption is measured as it stands; with one, its copy from 256 bytes on takes a heap block.
    for (int bytes : {255, 256}) {
        Look look = withCaption(normal, longCaption(bytes, false));
        look.name = "caption " + std::to_string(bytes) + " bytes";
        looks.push_back(look);
    }
    for (int bytes : {255, 256, 257}) {
        Look look = withCaption(normal, longCaption(bytes, true));
        look.name = "mnemonic caption " + std::to_string(bytes) + " bytes";
        looks.push_back(look);
    }
    return looks;
}

std::vector<Look> smallControlLooks() {
    std::vector<Look> looks;
    for (int frame = 0; frame < 8; ++frame) {
        Look look = make("ChasingArrows", "frame " + std::to_string(frame), 16, 16);
        look.reach = Reach::idleCalls;
        look.idleCalls = frame;
        looks.push_back(look);
    }

    const Look arrows = make("LittleArrows", "normal", 13, 23);
    looks.push_back(arrows);
    looks.push_back(pressed(arrows, 5, 5));
    looks.back().name = "up pressed";
    looks.push_back(pressed(arrows, 5, 17));
    looks.back().name = "down pressed";
    looks.push_back(disabled(arrows));
    looks.back().name = "disabled";

    const Look placard = make("Placard", "normal", 64, 64);
    looks.push_back(placard);
    looks.push_back(make("Placard", "value", 64, 64, {{"Value", 1}}));
    looks.push_back(disabled(placard));
    looks.back().name = "disabled";

    looks.push_back(make("Separator", "horizontal", 64, 4));
    looks.push_back(make("Separator", "vertical", 4, 64));

    static const char* const facings[8] = {"right",       "left",       "up",       "down",
                                           "right small", "left small", "up small", "down small"};
    for (int32_t facing = 0; facing < 8; ++facing)
        looks.push_back(make("PopupArrow", facings[facing], 10, 10, {{"Facing", facing}}));

    const Look triangle = make("DisclosureTriangle", "right", 12, 12);
    looks.push_back(triangle);
    looks.push_back(make("DisclosureTriangle", "left", 12, 12, {{"Facing", 1}}));
    looks.push_back(make("DisclosureTriangle", "expanded", 12, 12, {{"Value", 1}}));
    looks.push_back(pressed(triangle, 3, 3));
    looks.back().name = "pressed";
    looks.push_back(disabled(triangle));
    looks.back().name = "disabled";

    looks.push_back(make("ImageWell", "empty", 32, 32));
    Look picture = make("ImageWell", "picture", 32, 32);
    picture.pictureProperty = "Image";
    looks.push_back(picture);
    return looks;
}

std::vector<Look> everyLook() {
    std::vector<Look> looks = bevelButtonLooks(), small = smallControlLooks();
    looks.insert(looks.end(), small.begin(), small.end());
    return looks;
}

}  // namespace

int32_t Look::setting(const char* property, int32_t otherwise) const {
    for (const Setting& s : settings)
        if (std::string(s.property) == property) otherwise = s.value;
    return otherwise;
}

const std::vector<Look>& catalogue() {
    static const std::vector<Look>* const looks = new std::vector<Look>(everyLook());
    return *looks;
}

std::vector<std::string> catalogueClasses() {
    std::vector<std::string> classes;
    for (const Look& look : catalogue())
        if (classes.empty() || classes.back() != look.className) classes.push_back(look.className);
    return classes;
}

void reach(Host& host, Control& control, const Look& look, Word picture) {
    if (look.caption) {
        const Word text = host.makeString(*look.caption);
        control.setProperty("Caption", text);
        host.release(text);  // the control keeps its own reference
    }
    if (look.pictureProperty) control.setProperty(look.pictureProperty, picture);
    for (const Setting& s : look.settings) control.setProperty(s.property, static_cast<Word>(s.value));
    if (look.disabled) control.setEnabled(false);
    const bkhost::Rect16 b = control.bounds();
    switch (look.reach) {
        case Reach::setUp: break;
        case Reach::pressHeld: control.mouseDown(b.left + look.pressX, b.top + look.pressY); break;
        case Reach::idleCalls:
            for (int i = 0; i < look.idleCalls; ++i) control.idle();
            break;
    }
}

std::vector<std::string> mismatchesWithRecords(const Host& host) {
    std::vector<std::string> found;
    const std::vector<std::string> registered = host.registeredClassNames(), listed = catalogueClasses();
    auto contains = [](const std::vector<std::string>& names, const std::string& name) {
        for (const std::string& n : names)
            if (n == name) return true;
        return false;
    };
    for (const std::string& name : registered)
        if (!contains(listed, name)) found.push_back(name + ": registered, but the catalogue has no look of it");
    for (const std::string& name : listed)
        if (!contains(registered, name)) found.push_back(name + ": in the catalogue, but not registered");
    for (const Look& look : catalogue()) {
        if (!contains(registered, look.className)) continue;
        const bkhost::ClassInfo info = host.classInfo(look.className);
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
