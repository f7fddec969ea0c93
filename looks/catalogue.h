// Every look of every class, in one table: what the gallery shows, the benchmarks and the
// instruction guard measure and the GDI accounting sweeps. A look is a class, a name, a size and
// how a host brings a freshly placed control into it: properties set through the records as BASIC
// code would, the sample picture given to a picture property, Enabled cleared, then a press held
// (a mouseDown the host never follows with a mouseUp) or idle calls. The controls are reached only
// through host/, so the table knows the plug-in by its class and property names alone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace bklooks {

// An integer or Boolean property and the value BASIC code gives it.
struct Setting {
    const char* property;
    int32_t value;
};

enum class Reach {
    setUp,      // the properties alone
    pressHeld,  // then a mouseDown at (pressX, pressY) from the control's corner, never released
    idleCalls,  // then `idleCalls` idle calls
};

struct Look {
    std::string className, name;
    int width = 0, height = 0;
    std::vector<Setting> settings;          // set in order
    std::optional<std::string> caption;     // the Caption set before the settings; none: the host's default
    const char* pictureProperty = nullptr;  // Icon or Image, given the sample picture
    bool disabled = false;
    Reach reach = Reach::setUp;
    int pressX = 0, pressY = 0;
    int idleCalls = 0;

    std::string fullName() const { return className + "/" + name; }
    // The value the look gives `property`, or `otherwise` when it sets none.
    int32_t setting(const char* property, int32_t otherwise) const;
};

// Every look, the classes in the DLL's registration order.
const std::vector<Look>& catalogue();

// The classes of `looks`, in their order, each once.
std::vector<std::string> catalogueClasses(const std::vector<Look>& looks = catalogue());

// Brings a control placed with the look's size into the look. `picture` is what a picture
// property is given (the control takes its own reference); 0 when the look needs none.
void reach(bkhost::Host& host, bkhost::Control& control, const Look& look, bkhost::Word picture);

// The catalogue (or other `looks`) against the classes the DLL registers (read from its records
// through the host): one line per class registered without looks and per catalogue class not
// registered, and per look setting a property its class does not declare. Empty when they agree.
std::vector<std::string> mismatchesWithRecords(const bkhost::Host& host, const std::vector<Look>& looks = catalogue());

}  // namespace bklooks
