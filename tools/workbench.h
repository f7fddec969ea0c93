// The playground's workbench without its window: a property list built from a class's records
// (groups as the records give them, an editor per type), values written and read as the
// environment's property list does, methods called from BASIC statements, and the BASIC that
// sets a control up the way the user did. Nothing here knows a class by name, so a class the
// playground has never heard of gets its list from its records like the others.
#pragma once

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "host/host.h"

namespace bktools {

enum class EditorKind { text, number, enumeration, checkBox, picture };

struct EnumChoice {
    int32_t value;      // what the property stores: the entry's place in the list
    std::string label;  // "3 centred": the number and what the reference calls it
};

struct PropertyEditor {
    bkhost::PropertyInfo info;
    EditorKind kind = EditorKind::number;
    std::vector<EnumChoice> choices;  // an enumeration's entries, in order
};

struct PropertyGroup {
    std::string name;  // as the records spell it
    std::vector<PropertyEditor> properties;
};

// The editor a property's type asks for; an Integer with entries is an enumeration.
EditorKind editorKind(const bkhost::PropertyInfo& property);
// The class's properties grouped as its records group them, groups in the order they first
// appear, properties in record order within each.
std::vector<PropertyGroup> propertyGroups(const bkhost::ClassInfo& info);
const PropertyEditor* findEditor(const std::vector<PropertyGroup>& groups, const std::string& name);

// The pictures a picture editor offers, besides "none"; the first is what "sample" names.
const std::vector<std::string>& samplePictureNames();

// A value as an editor holds it.
struct EditorValue {
    std::string text;    // text editor
    int32_t number = 0;  // number and enumeration editors; the check box: 0 or 1
    int picture = -1;    // picture editor: a sample's index, -1 for none
};

// What an editor offers, from what a user types: text as it is, a number, True or False, an
// enumeration's number or the name the reference gives it, a sample picture's name or "none".
// False with a message naming the value when the editor cannot take it.
bool parseEditorValue(const PropertyEditor& editor, const std::string& typed, EditorValue& value, std::string& error);

// A declaration's parameter types and result type: "InsertRow(row As Integer, text As String)".
struct Declaration {
    std::string name;
    std::vector<std::string> parameterTypes;
    std::string resultType;  // "" for none
};
Declaration parseDeclaration(const std::string& text);

// The BASIC name of a placed control: "BevelButton#1" is BevelButton1.
std::string basicName(const bkhost::Control& control);
// A BASIC literal: "a ""quoted"" word", -3, True, or a sample picture's name (Nil for none).
std::string basicLiteral(const PropertyEditor& editor, const EditorValue& value);

// The host side of one playground: sample pictures and action receivers made once and kept, and
// for each control the statements that set it up as it now stands.
class Workbench {
public:
    explicit Workbench(bkhost::Host& host);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // Writes the value through the host as the property list would, and notes the statement.
    void setProperty(bkhost::Control& control, const PropertyEditor& editor, const EditorValue& value);
    // The value as the list shows it, read through the host: "Save", 3, True, gem, none.
    std::string shownValue(bkhost::Control& control, const PropertyEditor& editor);
    // New bounds, as the environment's Left, Top, Width and Height would place them.
    void place(bkhost::Control& control, int left, int top, int width, int height);

    // Runs one BASIC statement on the control, with or without its name in front:
    //   Caption = "Save"     AddRow "Open"     RemoveRow 2     List(1) = "Save"
    //   addActionNotificationReceiver receiver1     Left = 20
    // A receiver is named by a word of its own; the first use of a name makes it. False, with a
    // message, for what the class does not declare or a value that does not fit. A method that
    // gives a value (List(1)) runs only when `result` is given, which then receives the value;
    // it changes nothing, so no statement is noted for it.
    bool run(bkhost::Control& control, const std::string& statement, std::string& error,
             std::string* result = nullptr);

    // The statements, in the reference's style, that set the control up as the workbench did.
    std::vector<std::string> basic(const bkhost::Control& control) const;

    bkhost::Word samplePicture(int index);  // no reference for the caller
    bkhost::Word receiver(const std::string& name);

private:
    struct Script {
        std::vector<std::pair<std::string, std::string>> statements;  // key ("" for a call), text
    };
    void note(const bkhost::Control& control, const std::string& key, const std::string& statement);

    bkhost::Host& host_;
    std::vector<bkhost::Word> pictures_;
    std::map<std::string, bkhost::Word> receivers_;
    std::map<std::string, Script> scripts_;  // by control label
};

}  // namespace bktools
