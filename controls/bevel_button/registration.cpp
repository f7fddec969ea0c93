// The BevelButton class as the host sees it: properties, methods, the Action event, the
// ActionSource binding and the filled slots. The host reads these records word by word and
// writes dataOffset and the event's eventId.
#include <stddef.h>

#include "controls/bevel_button/bevel_button_routines.h"
#include "core/class_definitions.h"

namespace bk {

namespace {

// The host writes eventId into this element, so the array is neither const nor copied. Fields not
// named here start as zero or null.
EventDefinition bevelButtonEvents[] = {
    {.declaration = "Action"},
};

}  // namespace

// mouseDown and mouseUp pass this element's address to raiseEvent. It has to be the very element
// the definition below lists, since only that one receives the host's eventId; a copy would keep a
// zero id. Action must therefore stay at index 0 if further events are added.
EventDefinition& bevelButtonActionEvent = bevelButtonEvents[0];

namespace {

using namespace bevel;

// The property flags word is the host's; Caption alone has none of its bits.
constexpr int32_t captionFlags = 0;
constexpr int32_t propertyFlags = 1;

// The numbered texts the host shows for values 0, 1, 2, ...
const char* captionAlignEntries[] = {"=#484", "=#485", "=#486", "=#487"};
// An entry's position is the value stored in the record, so reordering or inserting entries
// changes what existing values mean. construct stores CaptionPlacement 1 and CaptionAlign 3, so a
// new button shows "=#489" here and "=#487" in the list above.
const char* captionPlacementEntries[] = {"=#488", "=#489", "=#490", "=#491", "=#492", "=#493"};
// Ten texts for the values 0 to 9. construct leaves iconAlign at the zero of the fresh record, so
// a new button shows "=#474".
const char* iconAlignEntries[] = {"=#474", "=#475", "=#476", "=#477", "=#478",
                                  "=#479", "=#480", "=#481", "=#482", "=#483"};
// The texts cover 0 to 2, but Bevel has no setter here that would hold it to them. The layout
// takes the number as it comes and computes the face edges in 64 bits for that reason.
const char* bevelEntries[] = {"=#468", "=#469", "=#470"};
// The order follows the tests in tracking and popup code: 0 is a plain button, 1 opens the menu
// below, and 2 opens it to the right, as any other non-zero value does.
const char* hasMenuEntries[] = {"=#494", "=#495", "=#496"};
// The positions match the ButtonType values that valueAfterPress switches on: 0 leaves Value
// alone, 1 inverts it, 2 sets it. A stored 5, for example, has no text here and acts like 0.
const char* buttonTypeEntries[] = {"=#471", "=#472", "=#473"};

// Where the host reads and writes a field itself, param is the field's offset in the record;
// Caption and MenuValue go through routines only. The Behavior and Font groups spell their
// types in lower case; the host compares them as given.
PropertyDefinition bevelButtonProperties[] = {
    {.group = "Appearance", .name = "Caption", .type = "String", .flags = captionFlags,
     .getter = getCaption, .setter = setCaption, .param = 0},
    {.group = "Appearance", .name = "CaptionAlign", .type = "Integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = setInteger<&BevelButtonData::captionAlign>,
     .param = offsetof(BevelButtonData, captionAlign),
     .enumCount = countOf(captionAlignEntries), .enumEntries = captionAlignEntries},
    {.group = "Appearance", .name = "CaptionPlacement", .type = "Integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = setInteger<&BevelButtonData::captionPlacement>,
     .param = offsetof(BevelButtonData, captionPlacement),
     .enumCount = countOf(captionPlacementEntries), .enumEntries = captionPlacementEntries},
    {.group = "Appearance", .name = "CaptionDelta", .type = "Integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = setInteger<&BevelButtonData::captionDelta>,
     .param = offsetof(BevelButtonData, captionDelta)},
    {.group = "Appearance", .name = "Icon", .type = "Picture", .flags = propertyFlags,
     .getter = noRoutine, .setter = setIcon, .param = offsetof(BevelButtonData, icon)},
    {.group = "Appearance", .name = "IconAlign", .type = "Integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = setInteger<&BevelButtonData::iconAlign>,
     .param = offsetof(BevelButtonData, iconAlign),
     .enumCount = countOf(iconAlignEntries), .enumEntries = iconAlignEntries},
    {.group = "Appearance", .name = "IconDX", .type = "Integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = setInteger<&BevelButtonData::iconDX>,
     .param = offsetof(BevelButtonData, iconDX)},
    {.group = "Appearance", .name = "IconDY", .type = "Integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = setInteger<&BevelButtonData::iconDY>,
     .param = offsetof(BevelButtonData, iconDY)},
    {.group = "Appearance", .name = "Bevel", .type = "Integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = noRoutine, .param = offsetof(BevelButtonData, bevel),
     .enumCount = countOf(bevelEntries), .enumEntries = bevelEntries},
    {.group = "Appearance", .name = "HasMenu", .type = "Integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = noRoutine, .param = offsetof(BevelButtonData, hasMenu),
     .enumCount = countOf(hasMenuEntries), .enumEntries = hasMenuEntries},
    {.group = "Initial State", .name = "Value", .type = "Boolean", .flags = propertyFlags,
     .getter = noRoutine, .setter = setValue, .param = offsetof(BevelButtonData, value)},
    {.group = "Initial State", .name = "MenuValue", .type = "Integer", .flags = propertyFlags,
     .getter = getMenuValue, .setter = setMenuValue, .param = 0},
    {.group = "Behavior", .name = "ButtonType", .type = "integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = noRoutine, .param = offsetof(BevelButtonData, buttonType),
     .enumCount = countOf(buttonTypeEntries), .enumEntries = buttonTypeEntries},
    {.group = "Font", .name = "TextFont", .type = "string", .flags = propertyFlags,
     .getter = noRoutine, .setter = setTextFont, .param = offsetof(BevelButtonData, textFont)},
    {.group = "Font", .name = "TextSize", .type = "integer", .flags = propertyFlags,
     .getter = noRoutine, .setter = noRoutine, .param = offsetof(BevelButtonData, textSize)},
    {.group = "Font", .name = "Bold", .type = "boolean", .flags = propertyFlags,
     .getter = noRoutine, .setter = noRoutine, .param = offsetof(BevelButtonData, bold)},
    {.group = "Font", .name = "Italic", .type = "boolean", .flags = propertyFlags,
     .getter = noRoutine, .setter = noRoutine, .param = offsetof(BevelButtonData, italic)},
    {.group = "Font", .name = "Underline", .type = "boolean", .flags = propertyFlags,
     .getter = noRoutine, .setter = noRoutine, .param = offsetof(BevelButtonData, underline)},
};

// A declaration is only text to the compiler, so it cannot be checked against the routine:
// parameter order and types must be changed in both places together. Row numbers count from 0 and
// include separators. List is one entry with two routines, listRow for reading and assignListRow
// for assignment, which takes the row first and the new text after it. The receivers kept by the
// last two methods are notified by mouseUp after the Action event; a row chosen from the menu
// raises Action alone.
MethodDefinition bevelButtonMethods[] = {
    {.routine = deleteAllRows, .declaration = "DeleteAllRows"},
    {.routine = addRow, .declaration = "AddRow(text As String)"},
    {.routine = addSeparator, .declaration = "AddSeparator"},
    {.routine = removeRow, .declaration = "RemoveRow(row As Integer)"},
    {.routine = insertRow, .declaration = "InsertRow(row As Integer, text As String)"},
    {.routine = listRow, .assignRoutine = assignListRow, .declaration = "List(row As Integer) As String"},
    {.routine = addActionNotificationReceiver,
     .declaration = "addActionNotificationReceiver(receiver As actionNotificationReceiver)"},
    {.routine = removeActionNotificationReceiver,
     .declaration = "removeActionNotificationReceiver(receiver As actionNotificationReceiver)"},
};

// The interface name is spelled as in the definition's interfaces field; a change to one needs the
// same change to the other.
BindingDefinition bevelButtonBindings[] = {
    {.interfaceName = "ActionSource", .text = "%1 pressed", .extra = ""},  // the empty extra string, not null
};

// Slots not named here stay null. The mouse slots work as a chain: mouseDown answering true leads
// to mouseDrag and mouseUp, while false ends the press, as it does after a menu. construct counts
// on a zero-filled record, and destruct gives back the strings, rows, icon and receivers that the
// other routines took. slot15 replaces the font name and size without invalidating the control
// itself.
ControlBehaviour bevelButtonBehaviour = {
    .construct = construct,
    .destruct = destruct,
    .redraw = redraw,
    .mouseDown = mouseDown,
    .mouseDrag = mouseDrag,
    .mouseUp = mouseUp,
    .slot10 = ignoreInstance,
    .redrawSecondary = redrawSecondary,
    .slot14 = invalidateOnly,
    .slot15 = resetDefaultFont,
};

}  // namespace

// The root record, from which the tables above are reached. The counts come from the arrays, so a
// new property or method needs no edit here. dataSize has to cover the whole BevelButtonData,
// because the host reads and writes fields directly at the offsets given in the property table.
ControlDefinition bevelButtonDefinition = {
    .version = recordVersion,
    .name = "BevelButton",
    .dataSize = sizeof(BevelButtonData),
    .flags = 0x18,
    .paletteIcon1 = 172,
    .paletteIcon2 = 173,
    .defaultWidth = 60,
    .defaultHeight = 22,
    .properties = bevelButtonProperties,
    .propertyCount = countOf(bevelButtonProperties),
    .methods = bevelButtonMethods,
    .methodCount = countOf(bevelButtonMethods),
    .events = bevelButtonEvents,
    .eventCount = countOf(bevelButtonEvents),
    .behaviour = &bevelButtonBehaviour,
    .interfaces = "ActionSource",
    .bindings = bevelButtonBindings,
    .bindingCount = countOf(bevelButtonBindings),
};

}  // namespace bk
