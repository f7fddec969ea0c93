// The TextFont setter: classic font names are stored as the Windows face that stands in for
// them; any other name is stored as given. TextFont has no getter, so BASIC code reading the
// property back gets the stored face.
#include "controls/bevel_button/bevel_button_routines.h"
#include "core/host_services.h"

namespace bk {
namespace bevel {
namespace {

struct FontNameMapping {
    const char* name;      // compared with A-Z folded to a-z, nothing trimmed
    const char* faceName;  // stored instead
    int32_t faceLength;
};

// Searched in this order; the first match wins.
constexpr FontNameMapping fontNameMappings[] = {
    {"System", "MS Sans Serif", 13},
    {"Application", "MS Sans Serif", 13},
    {"Geneva", "MS Sans Serif", 13},
    {"Courier", "Courier New", 11},
    {"Times", "Times New Roman", 15},
    {"Helvetica", "Arial", 5},
    {"Osaka", "MS UI Gothic", 12},
};

// Only the ASCII capitals fold: the names compared are plain ASCII, and folding bytes above
// 127 would depend on a code page the host does not tell us.
char foldCapital(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(const char* text, const char* name) {
    for (; *text && *name; ++text, ++name)
        if (foldCapital(*text) != foldCapital(*name)) return false;
    return *text == *name;  // both ended: same length
}

const FontNameMapping* mappingFor(const char* text) {
    for (const FontNameMapping& mapping : fontNameMappings)
        if (sameName(text, mapping.name)) return &mapping;
    return nullptr;
}

}  // namespace

void BK_CDECL setTextFont(ControlInstance instance, int32_t, uint32_t word) {
    BevelButtonData* data = bevelButtonData(instance);
    HostString name = handleFromWord<HostString>(word);
    // The new name is read and, when kept, locked before the old one is let go: the host may
    // pass the very string the record holds as its only reference.
    HostString stored;
    if (const FontNameMapping* mapping = mappingFor(hostStringText(name))) {
        stored = KOVABuildString(mapping->faceName, mapping->faceLength);
    } else {
        KOVALockString(name);
        stored = name;
    }
    KOVAUnlockString(data->textFont);
    data->textFont = stored;
    KOVAInvalidateControl(instance);
}

}  // namespace bevel
}  // namespace bk
