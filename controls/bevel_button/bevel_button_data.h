// BevelButtonData: the per-instance record the host reserves (112 bytes) inside each placed
// BevelButton. Properties without routines are read and written by the host at these byte
// offsets, so every offset below is part of the interface.
#pragma once

#include <stddef.h>

#include "core/records.h"

namespace bk {

struct MenuRow {
    MenuRow* next;     // following row, null for the last
    HostString text;   // one reference held; null for a separator row
    uint8_t separator;  // non-zero for a separator row
};

struct ActionReceiverNode {
    ActionReceiverNode* next;
    HostObjectHandle receiver;  // one KOVALockObject reference held
};

// HasMenu: no menu, a menu opening below the button, or (any other non-zero value) one opening
// to its right; only "beside" itself also draws the arrow pointing right.
constexpr int32_t hasMenuNone = 0;
constexpr int32_t hasMenuBelow = 1;
constexpr int32_t hasMenuBeside = 2;

struct BevelButtonData {
    uint32_t reserved0;
    HostString caption;           // Caption
    uint32_t reserved8;
    int32_t hasMenu;              // HasMenu: 0 none, 1 below, other non-zero to the right; host-written
    uint32_t reserved16;
    int32_t iconAlign;            // IconAlign
    int32_t captionAlign;         // CaptionAlign
    int32_t captionPlacement;     // CaptionPlacement
    int16_t menuValue;            // MenuValue: index of the chosen menu row
    uint8_t value;                // Value
    uint8_t reserved35;
    MenuRow* menuRows;            // first row, or null
    HostString textFont;          // TextFont: the face name
    int32_t textSize;             // TextSize; host-written
    uint8_t bold;                 // Bold; host-written
    uint8_t italic;               // Italic; host-written
    uint8_t underline;            // Underline; host-written
    uint8_t reserved51;
    PictureDescription iconDescription;  // filled by lockPictureDescription while icon is held
    HostPicture icon;             // Icon
    int32_t iconDX;               // IconDX
    int32_t iconDY;               // IconDY
    int32_t captionDelta;         // CaptionDelta
    int32_t bevel;                // Bevel: rings minus one; host-written
    uint8_t reserved88[12];
    int32_t buttonType;           // ButtonType: 0 push, 1 toggle, 2 sticky; host-written
    ActionReceiverNode* actionReceivers;  // newest receiver first
    uint8_t pressed;              // non-zero while shown pressed
    uint8_t reserved109[3];
};

static_assert(sizeof(BevelButtonData) == 112, "the host reserves 112 bytes");
static_assert(offsetof(BevelButtonData, caption) == 4, "caption lies at offset 4");
static_assert(offsetof(BevelButtonData, hasMenu) == 12, "hasMenu lies at offset 12");
static_assert(offsetof(BevelButtonData, iconAlign) == 20, "iconAlign lies at offset 20");
static_assert(offsetof(BevelButtonData, captionAlign) == 24, "captionAlign lies at offset 24");
static_assert(offsetof(BevelButtonData, captionPlacement) == 28, "captionPlacement lies at offset 28");
static_assert(offsetof(BevelButtonData, menuValue) == 32, "menuValue lies at offset 32");
static_assert(offsetof(BevelButtonData, value) == 34, "value lies at offset 34");
static_assert(offsetof(BevelButtonData, menuRows) == 36, "menuRows lies at offset 36");
static_assert(offsetof(BevelButtonData, textFont) == 40, "textFont lies at offset 40");
static_assert(offsetof(BevelButtonData, textSize) == 44, "textSize lies at offset 44");
static_assert(offsetof(BevelButtonData, bold) == 48, "bold lies at offset 48");
static_assert(offsetof(BevelButtonData, italic) == 49, "italic lies at offset 49");
static_assert(offsetof(BevelButtonData, underline) == 50, "underline lies at offset 50");
static_assert(offsetof(BevelButtonData, iconDescription) == 52, "iconDescription lies at offset 52");
static_assert(offsetof(BevelButtonData, iconDescription) + offsetof(PictureDescription, width) == 60,
              "the icon's width lies at offset 60");
static_assert(offsetof(BevelButtonData, iconDescription) + offsetof(PictureDescription, height) == 64,
              "the icon's height lies at offset 64");
static_assert(offsetof(BevelButtonData, icon) == 68, "icon lies at offset 68");
static_assert(offsetof(BevelButtonData, iconDX) == 72, "iconDX lies at offset 72");
static_assert(offsetof(BevelButtonData, iconDY) == 76, "iconDY lies at offset 76");
static_assert(offsetof(BevelButtonData, captionDelta) == 80, "captionDelta lies at offset 80");
static_assert(offsetof(BevelButtonData, bevel) == 84, "bevel lies at offset 84");
static_assert(offsetof(BevelButtonData, buttonType) == 100, "buttonType lies at offset 100");
static_assert(offsetof(BevelButtonData, actionReceivers) == 104, "actionReceivers lies at offset 104");
static_assert(offsetof(BevelButtonData, pressed) == 108, "pressed lies at offset 108");

extern ControlDefinition bevelButtonDefinition;

// The instance's record where the host keeps it now. The record may move, or go, inside any
// host call that runs BASIC code, so no pointer from here is held across one.
inline BevelButtonData* bevelButtonData(ControlInstance instance) {
    return instanceData<BevelButtonData>(instance, &bevelButtonDefinition);
}

}  // namespace bk
