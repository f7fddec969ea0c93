// The BevelButton class as the host sees it: properties, methods, the Action event, the
// ActionSource binding and the filled slots. The host reads these records word by word and
// writes dataOffset and the event's eventId.
#include <stddef.h>

#include "controls/bevel_button/bevel_button_routines.h"
#include "core/class_definitions.h"

namespace bk {

EventDefinition bevelButtonActionEvent = {"Action", 0};

namespace {

using namespace bevel;

// The property flags word is the host's; Caption alone has none of its bits.
constexpr int32_t captionFlags = 0;
constexpr int32_t propertyFlags = 1;

template <typename T, size_t N>
constexpr int32_t countOf(const T (&)[N]) {
    return static_cast<int32_t>(N);
}

// Where the host finds each property's field; Caption and MenuValue go through routines only.
enum : int32_t {
    hasMenuAt = offsetof(BevelButtonData, hasMenu),
    iconAlignAt = offsetof(BevelButtonData, iconAlign),
    captionAlignAt = offsetof(BevelButtonData, captionAlign),
    captionPlacementAt = offsetof(BevelButtonData, captionPlacement),
    valueAt = offsetof(BevelButtonData, value),
    textFontAt = offsetof(BevelButtonData, textFont),
    textSizeAt = offsetof(BevelButtonData, textSize),
    boldAt = offsetof(BevelButtonData, bold),
    italicAt = offsetof(BevelButtonData, italic),
    underlineAt = offsetof(BevelButtonData, underline),
    iconAt = offsetof(BevelButtonData, icon),
    iconDXAt = offsetof(BevelButtonData, iconDX),
    iconDYAt = offsetof(BevelButtonData, iconDY),
    captionDeltaAt = offsetof(BevelButtonData, captionDelta),
    bevelAt = offsetof(BevelButtonData, bevel),
    buttonTypeAt = offsetof(BevelButtonData, buttonType),
};

// The numbered texts the host shows for values 0, 1, 2, ...
const char* captionAlignEntries[4] = {"=#484", "=#485", "=#486", "=#487"};
const char* captionPlacementEntries[6] = {"=#488", "=#489", "=#490", "=#491", "=#492", "=#493"};
const char* iconAlignEntries[10] = {"=#474", "=#475", "=#476", "=#477", "=#478",
                                    "=#479", "=#480", "=#481", "=#482", "=#483"};
const char* bevelEntries[3] = {"=#468", "=#469", "=#470"};
const char* hasMenuEntries[3] = {"=#494", "=#495", "=#496"};
const char* buttonTypeEntries[3] = {"=#471", "=#472", "=#473"};

// The Behavior and Font groups spell their types in lower case; the host compares them as given.
PropertyDefinition bevelButtonProperties[] = {
    // group          name                type       flags          getter        setter               param               editor, entries
    {"Appearance",    "Caption",          "String",  captionFlags,  getCaption,   setCaption,          0,                  0, 0,  nullptr},
    {"Appearance",    "CaptionAlign",     "Integer", propertyFlags, noRoutine,    setCaptionAlign,     captionAlignAt,     0, 4,  captionAlignEntries},
    {"Appearance",    "CaptionPlacement", "Integer", propertyFlags, noRoutine,    setCaptionPlacement, captionPlacementAt, 0, 6,  captionPlacementEntries},
    {"Appearance",    "CaptionDelta",     "Integer", propertyFlags, noRoutine,    setCaptionDelta,     captionDeltaAt,     0, 0,  nullptr},
    {"Appearance",    "Icon",             "Picture", propertyFlags, noRoutine,    setIcon,             iconAt,             0, 0,  nullptr},
    {"Appearance",    "IconAlign",        "Integer", propertyFlags, noRoutine,    setIconAlign,        iconAlignAt,        0, 10, iconAlignEntries},
    {"Appearance",    "IconDX",           "Integer", propertyFlags, noRoutine,    setIconDX,           iconDXAt,           0, 0,  nullptr},
    {"Appearance",    "IconDY",           "Integer", propertyFlags, noRoutine,    setIconDY,           iconDYAt,           0, 0,  nullptr},
    {"Appearance",    "Bevel",            "Integer", propertyFlags, noRoutine,    noRoutine,           bevelAt,            0, 3,  bevelEntries},
    {"Appearance",    "HasMenu",          "Integer", propertyFlags, noRoutine,    noRoutine,           hasMenuAt,          0, 3,  hasMenuEntries},
    {"Initial State", "Value",            "Boolean", propertyFlags, noRoutine,    setValue,            valueAt,            0, 0,  nullptr},
    {"Initial State", "MenuValue",        "Integer", propertyFlags, getMenuValue, setMenuValue,        0,                  0, 0,  nullptr},
    {"Behavior",      "ButtonType",       "integer", propertyFlags, noRoutine,    noRoutine,           buttonTypeAt,       0, 3,  buttonTypeEntries},
    {"Font",          "TextFont",         "string",  propertyFlags, noRoutine,    setTextFont,         textFontAt,         0, 0,  nullptr},
    {"Font",          "TextSize",         "integer", propertyFlags, noRoutine,    noRoutine,           textSizeAt,         0, 0,  nullptr},
    {"Font",          "Bold",             "boolean", propertyFlags, noRoutine,    noRoutine,           boldAt,             0, 0,  nullptr},
    {"Font",          "Italic",           "boolean", propertyFlags, noRoutine,    noRoutine,           italicAt,           0, 0,  nullptr},
    {"Font",          "Underline",        "boolean", propertyFlags, noRoutine,    noRoutine,           underlineAt,        0, 0,  nullptr},
};

MethodDefinition bevelButtonMethods[] = {
    // routine                         assignment     declaration
    {deleteAllRows,                    nullptr,       "DeleteAllRows"},
    {addRow,                           nullptr,       "AddRow(text As String)"},
    {addSeparator,                     nullptr,       "AddSeparator"},
    {removeRow,                        nullptr,       "RemoveRow(row As Integer)"},
    {insertRow,                        nullptr,       "InsertRow(row As Integer, text As String)"},
    {listRow,                          assignListRow, "List(row As Integer) As String"},
    {addActionNotificationReceiver,    nullptr,
     "addActionNotificationReceiver(receiver As actionNotificationReceiver)"},
    {removeActionNotificationReceiver, nullptr,
     "removeActionNotificationReceiver(receiver As actionNotificationReceiver)"},
};

BindingDefinition bevelButtonBindings[] = {
    {"ActionSource", "%1 pressed", ""},  // the empty extra string, not null
};

ControlBehaviour bevelButtonBehaviour = {
    construct,         // 0
    destruct,          // 1
    redraw,            // 2
    mouseDown,         // 3
    mouseDrag,         // 4
    mouseUp,           // 5
    {},                // 6..9
    ignoreInstance,    // 10
    nullptr,           // 11 idle
    redrawSecondary,   // 12
    nullptr,           // 13
    invalidateOnly,    // 14
    resetDefaultFont,  // 15
    {},                // 16..24
};

}  // namespace

ControlDefinition bevelButtonDefinition = {
    recordVersion,
    "BevelButton",
    sizeof(BevelButtonData),
    0x18,      // flags
    172, 173,  // palette pictures
    60, 22,    // default width, height
    bevelButtonProperties, countOf(bevelButtonProperties),
    bevelButtonMethods, countOf(bevelButtonMethods),
    &bevelButtonActionEvent, 1,
    &bevelButtonBehaviour,
    0,  // dataOffset, written by the host
    0, 0,
    "ActionSource",
    bevelButtonBindings, countOf(bevelButtonBindings),
};

}  // namespace bk
