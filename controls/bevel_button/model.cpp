// The bevel button's record over its life: construct and destruct, slots 14 and 15, and the
// property routines other than TextFont. A change of look ends with an invalidation; the host
// redraws later.
//
// A setter that replaces a held string or picture may be handed the very handle the record
// holds, with the record's lock as its only reference (the host reads the property and writes
// it back). Each such setter therefore locks the new value before it lets go of the old one.
#include "controls/bevel_button/bevel_button_routines.h"
#include "core/dispatch_guard.h"
#include "core/host_services.h"

namespace bk {
namespace bevel {
namespace {

constexpr int32_t defaultCaptionPlacement = 1;  // centred on the face
constexpr int32_t defaultCaptionAlign = 3;      // centred

}  // namespace

void BK_CDECL construct(ControlInstance instance) {
    // The host hands the record over zero-filled; only these fields start otherwise. The two
    // strings come with a reference each, which becomes the record's.
    BevelButtonData* data = bevelButtonData(instance);
    data->caption = PluginDefaultControlCaption();
    data->captionPlacement = defaultCaptionPlacement;
    data->captionAlign = defaultCaptionAlign;
    data->textFont = PluginDefaultControlFont();
    data->textSize = PluginDefaultControlFontSize();
}

void BK_CDECL destruct(ControlInstance instance) {
    noteInstanceDestroyed(instance);
    BevelButtonData* data = bevelButtonData(instance);
    KOVAUnlockString(data->caption);
    data->caption = nullptr;
    KOVAUnlockString(data->textFont);
    data->textFont = nullptr;
    deleteAllRows(instance);
    if (data->icon) {
        unlockPictureDescription(data->icon);
        KOVAUnlockObject(data->icon);
        data->icon = nullptr;
    }
    releaseActionReceivers(data);
}

void BK_CDECL invalidateOnly(ControlInstance instance) { KOVAInvalidateControl(instance); }

void BK_CDECL resetDefaultFont(ControlInstance instance) {
    BevelButtonData* data = bevelButtonData(instance);
    KOVAUnlockString(data->textFont);
    data->textFont = PluginDefaultControlFont();
    data->textSize = PluginDefaultControlFontSize();
}

uint32_t BK_CDECL getCaption(ControlInstance instance, int32_t) {
    HostString caption = bevelButtonData(instance)->caption;
    KOVALockString(caption);  // the caller's own reference
    return wordFromHandle(caption);
}

void BK_CDECL setCaption(ControlInstance instance, int32_t, uint32_t word) {
    BevelButtonData* data = bevelButtonData(instance);
    HostString caption = handleFromWord<HostString>(word);
    KOVALockString(caption);
    KOVAUnlockString(data->caption);
    data->caption = caption;
    KOVAInvalidateControl(instance);
    KOVASetAccelerator(instance, caption);
}

template <int32_t BevelButtonData::*field>
void BK_CDECL setInteger(ControlInstance instance, int32_t, uint32_t value) {
    bevelButtonData(instance)->*field = static_cast<int32_t>(value);
    KOVAInvalidateControl(instance);
}
template void setInteger<&BevelButtonData::captionAlign>(ControlInstance, int32_t, uint32_t);
template void setInteger<&BevelButtonData::captionPlacement>(ControlInstance, int32_t, uint32_t);
template void setInteger<&BevelButtonData::captionDelta>(ControlInstance, int32_t, uint32_t);
template void setInteger<&BevelButtonData::iconAlign>(ControlInstance, int32_t, uint32_t);
template void setInteger<&BevelButtonData::iconDX>(ControlInstance, int32_t, uint32_t);
template void setInteger<&BevelButtonData::iconDY>(ControlInstance, int32_t, uint32_t);

void BK_CDECL setIcon(ControlInstance instance, int32_t, uint32_t word) {
    BevelButtonData* data = bevelButtonData(instance);
    HostPicture icon = handleFromWord<HostPicture>(word);
    KOVALockObject(icon);  // also for null, which the host ignores
    if (data->icon) {
        unlockPictureDescription(data->icon);
        KOVAUnlockObject(data->icon);
    }
    data->icon = icon;
    // Without a picture iconDescription keeps its old bytes; drawing looks at it only while
    // icon is set.
    if (icon) lockPictureDescription(icon, &data->iconDescription);
    KOVAInvalidateControl(instance);
}

void BK_CDECL setValue(ControlInstance instance, int32_t, uint32_t value) {
    bevelButtonData(instance)->value =
        static_cast<uint8_t>(value);  // a Boolean arrives in the low byte
    KOVAInvalidateControl(instance);
}

uint32_t BK_CDECL getMenuValue(ControlInstance instance, int32_t) {
    return static_cast<uint32_t>(
        static_cast<int32_t>(bevelButtonData(instance)->menuValue));
}

void BK_CDECL setMenuValue(ControlInstance instance, int32_t, uint32_t value) {
    // Only the low 16 bits are kept, unchecked against the rows; the look does not change.
    bevelButtonData(instance)->menuValue = static_cast<int16_t>(value & 0xFFFFu);
}

}  // namespace bevel
}  // namespace bk
