/*
 * Drives controls in a host from typed values or single BASIC statements and keeps, per control, a
 * script that repeats what was done. The property list comes from the class records:
 * propertyGroups() builds editors, parseEditorValue() turns typed text into a value, and
 * Workbench::setProperty() applies and records it. Workbench::run() takes the other way in: it
 * splits a statement into tokens, checks it against the records, converts the arguments and makes
 * the call. Both ways end in note(), whose scripts basic() returns. The workbench owns its sample
 * pictures and receivers, so the host must outlive it.
 */
#include "tools/workbench.h"

#include <ctype.h>
#include <errno.h>
#include <stdlib.h>

#include <algorithm>

#include "tools/reference_notes.h"
#include "looks/sample_picture.h"

namespace bktools {

using bkhost::Control;
using bkhost::Word;

namespace {

std::string lower(std::string s) {
    // tolower() is defined only for values of unsigned char and EOF; without the cast a byte above
    // 127 could arrive as a negative number.
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

// Used for typed words such as True, none or a picture's name. Property and method names are
// compared exactly instead.
bool sameWord(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

// Accepts a decimal number that fills the whole text and fits 32 bits, and leaves out untouched
// otherwise. "12x" fails because the scan stops at x, "-" because nothing is converted, and
// 2147483648 because it is one above the largest int32_t.
bool parseInt32(const std::string& text, int32_t& out) {
    if (text.empty()) return false;
    // strtoll() reports overflow through errno but does not clear it on success, so an old error
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long n = strtoll(text.c_str(), &end, 10);
    // strtoll() skips leading white space by itself; the isspace() test refuses " 5", which the
    // other conditions would let through.
    if (*end || errno || n < INT32_MIN || n > INT32_MAX || isspace(static_cast<unsigned char>(text[0]))) return false;
    out = static_cast<int32_t>(n);
    return true;
}

// Writes a BASIC string literal, doubling the quotes inside it: say "hi" becomes "say ""hi""".
// This is the reverse of what tokenize() does, so a recorded string can be typed in again.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The samples besides the gem: a wide striped bar and a small square, so a picture's size and
// placement show.
Word makeStripes(bkhost::Host& host) {
    std::vector<COLORREF> pixels;
    // Rows run from top to bottom and pixels from left to right. (x / 3) % 2 changes every three
    // pixels, so columns 0 to 2 are yellow, 3 to 5 red, and the 24 columns hold eight stripes.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x)
            pixels.push_back((x / 3) % 2 ? bkhost::colorRef(0xE0, 0x40, 0x20) : bkhost::colorRef(0xF0, 0xD0, 0x30));
    return host.makePicture(24, 12, std::move(pixels));
}

Word makeDot(bkhost::Host& host) { return host.makePicture(6, 6, bkhost::colorRef(0x20, 0x90, 0x30)); }

// ---- statements ------------------------------------------------------------------------------

struct Token {
    // The end token closes each successful list, so a parser can look at the token after any other
    // one without checking the size.
    enum Kind { word, number, string, mark, end } kind;
    std::string text;  // a string's text without its quotes, "" doubled back to one
};

// Appends the tokens of one line to out. On failure error is set and out may hold the first tokens
// without an end token, so the list must not be used then.
bool tokenize(const std::string& s, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (isspace(c)) {
            ++i;
        } else if (isalpha(c) || c == '_') {
            size_t j = i;
            while (j < s.size() && (isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            out.push_back({Token::word, s.substr(i, j - i)});
            i = j;
        } else if (isdigit(c) || (c == '-' && i + 1 < s.size() && isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // The first character is a digit or a minus with a digit behind it, so scanning starts
            // one further on. Only whole numbers are read: 1.5 comes out as 1, a point and 5,
            // which run() then rejects.
            size_t j = i + 1;
            while (j < s.size() && isdigit(static_cast<unsigned char>(s[j]))) ++j;
            out.push_back({Token::number, s.substr(i, j - i)});
            i = j;
        } else if (c == '"') {
            std::string text;
            size_t j = i + 1;
            // Ends at a single quote mark, while a doubled one stands for one character. From
            // "a""b" it takes a, sees two marks and adds one, then takes b and stops, leaving a"b.
            for (;; ++j) {
                if (j >= s.size()) {
                    error = "a string without its closing quote: " + s.substr(i);
                    return false;
                }
                if (s[j] == '"') {
                    if (j + 1 < s.size() && s[j + 1] == '"') {
                        text += '"';
                        ++j;
                        continue;
                    }
                    break;
                }
                text += s[j];
            }
            out.push_back({Token::string, text});
            i = j + 1;
        } else if (c == '.' || c == '(' || c == ')' || c == ',' || c == '=') {
            out.push_back({Token::mark, std::string(1, static_cast<char>(c))});
            ++i;
        } else if (c == '\'') {
            // An apostrophe inside a string does not get here, because the string branch has
            // already consumed it.
            break;  // a comment to the end of the line
        } else {
            error = std::string("unexpected '") + static_cast<char>(c) + "' in: " + s;
            return false;
        }
    }
    out.push_back({Token::end, ""});
    return true;
}

bool isMark(const Token& t, char mark) { return t.kind == Token::mark && t.text[0] == mark; }

}  // namespace

Declaration parseDeclaration(const std::string& text) {
    // Splits text such as List(row As Integer) As String into the name List, the parameter types
    // {Integer} and the result type String. The result type stays empty for a routine that returns
    // nothing, and run() relies on that to tell a reading call from a doing one.
    Declaration d;
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    // Without a parenthesis or a space find_first_of() gives npos, and the minimum turns that into
    // the whole text.
    const size_t nameEnd = std::min(text.find_first_of("( "), text.size());
    d.name = text.substr(0, nameEnd);
    if (open != std::string::npos && close != std::string::npos && close > open) {
        const std::string inside = text.substr(open + 1, close - open - 1);
        size_t start = 0;
        while (start < inside.size()) {
            size_t comma = inside.find(',', start);
            if (comma == std::string::npos) comma = inside.size();
            const std::string parameter = inside.substr(start, comma - start);
            const size_t as = parameter.rfind(" As ");
            std::string type = as == std::string::npos ? "" : parameter.substr(as + 4);
            while (!type.empty() && type.back() == ' ') type.pop_back();
            // A blank between the parentheses is no parameter, so Name( ) counts as taking none. A
            // parameter without " As " still counts, with an empty type, to keep the number of
            // arguments right.
            if (parameter.find_first_not_of(' ') != std::string::npos) d.parameterTypes.push_back(type);
            start = comma + 1;
        }
    }
    // The search starts behind the closing parenthesis so that a parameter's " As " is not taken
    // for the result's. Without parentheses it starts behind the name, as in Count As Integer.
    const size_t after = close == std::string::npos ? nameEnd : close + 1;
    const size_t as = text.find(" As ", after);
    if (as != std::string::npos) d.resultType = text.substr(as + 4);
    return d;
}

// ---- the property list -----------------------------------------------------------------------

EditorKind editorKind(const bkhost::PropertyInfo& property) {
    // The type is tested before the enumeration count: a String, Boolean or Picture property keeps
    // its own editor whatever entries it lists. Of the remaining types, one with entries becomes
    // an enumeration and the others plain numbers.
    const std::string type = lower(property.type);
    if (type == "string") return EditorKind::text;
    if (type == "boolean") return EditorKind::checkBox;
    if (type == "picture") return EditorKind::picture;
    return property.enumCount > 0 ? EditorKind::enumeration : EditorKind::number;
}

// Groups appear in the order in which their first property occurs in the records, and properties
// keep their order within a group, even when the records scatter a group's members.
std::vector<PropertyGroup> propertyGroups(const bkhost::ClassInfo& info) {
    std::vector<PropertyGroup> groups;
    for (const bkhost::PropertyInfo& property : info.properties) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const PropertyGroup& g) { return g.name == property.group; });
        // Inserting can move the vector's storage, so the iterator is taken from insert() and the
        // old one dropped.
        if (group == groups.end()) group = groups.insert(groups.end(), PropertyGroup{property.group, {}});
        PropertyEditor editor{property, editorKind(property), {}};
        if (editor.kind == EditorKind::enumeration) {
            const std::vector<const char*>* meanings = enumerationMeanings(info.name, property.name);
            for (size_t i = 0; i < property.enumEntries.size(); ++i) {
                const bool named = meanings && i < meanings->size();
                // A label is the number, a space and the meaning, such as "2 sticky";
                // parseEditorValue() cuts at the first space to get the meaning back. Where the
                // notes have no word for a number, the entry from the records stands in.
                editor.choices.push_back({static_cast<int32_t>(i), std::to_string(i) + " " +
                                                                       (named ? (*meanings)[i] : property.enumEntries[i])});
            }
        }
        group->properties.push_back(std::move(editor));
    }
    return groups;
}

// The result points into groups, so groups must outlive its use; passing a temporary and keeping
// the pointer would leave it dangling.
const PropertyEditor* findEditor(const std::vector<PropertyGroup>& groups, const std::string& name) {
    for (const PropertyGroup& group : groups)
        for (const PropertyEditor& editor : group.properties)
            if (editor.info.name == name) return &editor;
    return nullptr;
}

const std::vector<std::string>& samplePictureNames() {
    // The order must match that of pictures_ in the Workbench constructor, because an index into
    // one is used for the other.
    static const std::vector<std::string> names = {"gem", "stripes", "dot"};
    return names;
}

// Fills the one field of value that belongs to the editor's kind: text, number or picture. False
// comes with a message naming the property and what it accepts.
bool parseEditorValue(const PropertyEditor& editor, const std::string& typed, EditorValue& value, std::string& error) {
    const std::string& name = editor.info.name;
    switch (editor.kind) {
    case EditorKind::text:
        value.text = typed;
        return true;
    case EditorKind::number:
        if (parseInt32(typed, value.number)) return true;
        error = name + " takes a whole number from -2147483648 to 2147483647, not \"" + typed + "\"";
        return false;
    case EditorKind::checkBox:
        if (sameWord(typed, "True") || sameWord(typed, "False")) {
            value.number = sameWord(typed, "True") ? 1 : 0;
            return true;
        }
        error = name + " takes True or False, not \"" + typed + "\"";
        return false;
    case EditorKind::enumeration: {
        std::string offered;
        for (const EnumChoice& choice : editor.choices) {
            const std::string meaning = choice.label.substr(choice.label.find(' ') + 1);
            int32_t number = 0;
            // Either the number or its meaning will do, and the first match wins. For ButtonType
            // both "1" and "Toggle" give 1. A number outside the list is refused here, whereas
            // run() lets it through.
            if ((parseInt32(typed, number) && number == choice.value) || sameWord(typed, meaning)) {
                value.number = choice.value;
                return true;
            }
            offered += (offered.empty() ? "" : ", ") + choice.label;
        }
        error = name + " takes one of its entries (" + offered + "), not \"" + typed + "\"";
        return false;
    }
    case EditorKind::picture: {
        if (sameWord(typed, "none")) {
            // -1 stands for no picture; samplePicture() turns it into 0 and basicLiteral() into
            // Nil.
            value.picture = -1;
            return true;
        }
        if (sameWord(typed, "sample")) {
            value.picture = 0;
            return true;
        }
        const std::vector<std::string>& names = samplePictureNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (sameWord(typed, names[i])) {
                value.picture = static_cast<int>(i);
                return true;
            }
        std::string offered = "none";
        for (const std::string& n : names) offered += ", " + n;
        error = name + " takes a sample picture (" + offered + "), not \"" + typed + "\"";
        return false;
    }
    }
    return false;
}

std::string basicName(const Control& control) {
    // A label of the form BevelButton#1 becomes BevelButton1, which tokenize() can read as one
    // word; it would reject the # sign.
    std::string name = control.label();
    name.erase(std::remove(name.begin(), name.end(), '#'), name.end());
    return name;
}

// The value as BASIC source. An enumeration is written as its bare number, not its label, and a
// picture index of 0 or more must be one of samplePictureNames(), since it is not checked here.
std::string basicLiteral(const PropertyEditor& editor, const EditorValue& value) {
    switch (editor.kind) {
    case EditorKind::text:
        return quoted(value.text);
    case EditorKind::checkBox:
        return value.number ? "True" : "False";
    case EditorKind::picture:
        return value.picture < 0 ? "Nil" : samplePictureNames()[static_cast<size_t>(value.picture)];
    default:
        return std::to_string(value.number);
    }
}

// ---- the workbench ---------------------------------------------------------------------------

Workbench::Workbench(bkhost::Host& host) : host_(host) {
    // The workbench holds one reference to each picture until its destructor gives it back. The
    // order is that of samplePictureNames(): gem 0, stripes 1, dot 2.
    pictures_ = {bklooks::makeSamplePicture(host), makeStripes(host), makeDot(host)};
}

Workbench::~Workbench() {
    // Gives back what the constructor and receiver() obtained, through host_, which therefore must
    // still exist.
    for (Word picture : pictures_) host_.release(picture);
    for (const auto& [name, receiver] : receivers_) host_.release(receiver);
}

Word Workbench::samplePicture(int index) {
    // Returns 0 for any index outside the list, which covers -1 for "none". The caller gets the
    // workbench's own reference and must not release it.
    return index >= 0 && static_cast<size_t>(index) < pictures_.size() ? pictures_[static_cast<size_t>(index)] : 0;
}

Word Workbench::receiver(const std::string& name) {
    // A name is made into an object once and then found again, so adding a receiver and later
    // removing it by the same name concerns the same object. The workbench keeps the reference, so
    // callers do not release it.
    auto found = receivers_.find(name);
    if (found != receivers_.end()) return found->second;
    const Word made = host_.makeReceiver(name, true);
    receivers_[name] = made;
    return made;
}

// Adds a statement to the control's script. A keyed statement replaces the earlier one with the
// same key and moves to the end: setting Value to True, adding a row and setting Value to False
// leaves the row and then Value = False. With an empty key nothing is replaced, because repeated
// method calls each have an effect.
void Workbench::note(const Control& control, const std::string& key, const std::string& statement) {
    auto& statements = scripts_[control.label()].statements;
    if (!key.empty())
        statements.erase(std::remove_if(statements.begin(), statements.end(), [&](const auto& s) { return s.first == key; }),
                         statements.end());
    statements.emplace_back(key, statement);
}

void Workbench::setProperty(Control& control, const PropertyEditor& editor, const EditorValue& value) {
    switch (editor.kind) {
    case EditorKind::text: {
        const Word text = host_.makeString(value.text);
        control.setProperty(editor.info.name, text);
        // The string was made for this call, so its reference is given back here. The picture
        // below is owned by the workbench and stays.
        host_.release(text);
        break;
    }
    case EditorKind::picture:
        control.setProperty(editor.info.name, samplePicture(value.picture));
        break;
    default:
        control.setProperty(editor.info.name, static_cast<Word>(value.number));
        break;
    }
    note(control, editor.info.name, basicName(control) + "." + editor.info.name + " = " + basicLiteral(editor, value));
}

// The property's present value, read from the control and not from the script, so changes made by
// clicks show too.
std::string Workbench::shownValue(Control& control, const PropertyEditor& editor) {
    const Word word = control.getProperty(editor.info.name);
    switch (editor.kind) {
    case EditorKind::text: {
        const std::string text = word ? host_.text(word) : "";
        // The string that was read is released once its text is copied. A null word counts as the
        // empty string.
        if (word) host_.release(word);
        EditorValue value;
        value.text = text;
        return basicLiteral(editor, value);
    }
    case EditorKind::checkBox:
        // Only the low byte decides a Boolean; the bits above it are ignored.
        return (word & 0xFFu) ? "True" : "False";
    case EditorKind::picture: {
        if (!word) return "none";
        // A sample is recognised by its handle, not by its pixels.
        for (size_t i = 0; i < pictures_.size(); ++i)
            if (pictures_[i] == word) return samplePictureNames()[i];
        return "a picture";
    }
    case EditorKind::enumeration:
        for (const EnumChoice& choice : editor.choices)
            if (choice.value == static_cast<int32_t>(word)) return choice.label;
        // A number that is not in the list can be stored through run(), so it is shown bare
        // instead of with a label.
        return std::to_string(static_cast<int32_t>(word));
    default:
        return std::to_string(static_cast<int32_t>(word));
    }
}

void Workbench::place(Control& control, int left, int top, int width, int height) {
    // setBounds() wants edges while BASIC speaks of sizes: left 10 and width 69 give a right edge
    // of 79. All four statements are recorded even if one value changed, so the script places the
    // control completely.
    control.setBounds(left, top, left + width, top + height);
    const std::string name = basicName(control);
    note(control, "Left", name + ".Left = " + std::to_string(left));
    note(control, "Top", name + ".Top = " + std::to_string(top));
    note(control, "Width", name + ".Width = " + std::to_string(width));
    note(control, "Height", name + ".Height = " + std::to_string(height));
}

// Carries out one statement, with or without the control's name in front. The steps go from
// reading to checking to calling, so a statement that is refused has neither changed the control
// nor been recorded. False comes with a text in error; result is needed only for methods that
// return a value.
bool Workbench::run(Control& control, const std::string& statement, std::string& error, std::string* result) {
    std::vector<Token> tokens;
    if (!tokenize(statement, tokens, error)) return false;
    size_t at = 0;
    if (tokens[0].kind == Token::end) return true;  // an empty line or a comment
    // A word is followed by at least the end token, so tokens[1] exists here.
    if (tokens[0].kind == Token::word && isMark(tokens[1], '.')) {
        if (tokens[0].text != basicName(control)) {
            error = "the statement is for " + tokens[0].text + ", not " + basicName(control);
            return false;
        }
        at = 2;
    }
    if (tokens[at].kind != Token::word) {
        error = "a property or method name was expected in: " + statement;
        return false;
    }
    const std::string name = tokens[at++].text;
    const bkhost::ClassInfo info = control.classInfo();

    // Arguments: literals separated by commas, in parentheses or not.
    const bool parenthesised = isMark(tokens[at], '(');
    if (parenthesised) ++at;
    std::vector<Token> arguments;
    // Collects values up to the end, a closing parenthesis or an equals sign. Both AddRow "One"
    // and AddRow("One") therefore give one argument.
    while (tokens[at].kind != Token::end && !isMark(tokens[at], ')') && !isMark(tokens[at], '=')) {
        if (tokens[at].kind == Token::mark) {
            error = "a value was expected before '" + tokens[at].text + "' in: " + statement;
            return false;
        }
        arguments.push_back(tokens[at++]);
        if (isMark(tokens[at], ',')) ++at;
    }
    if (parenthesised) {
        if (!isMark(tokens[at], ')')) {
            error = "a ')' is missing in: " + statement;
            return false;
        }
        ++at;
    }
    bool assigned = false;
    Token assignedValue{Token::end, ""};
    if (isMark(tokens[at], '=')) {
        assigned = true;
        assignedValue = tokens[at + 1];
        at += 2;
    }
    if (tokens[at].kind != Token::end || (assigned && assignedValue.kind == Token::end)) {
        error = "cannot read the statement: " + statement;
        return false;
    }

    // A property, or the environment's own Left, Top, Width and Height.
    if (assigned && arguments.empty() && !parenthesised) {
        // A name assigned to without parentheses is a placement or a property; List(0) = "One" has
        // an argument and goes on to the methods below.
        static const char* const placement[] = {"Left", "Top", "Width", "Height"};
        for (int i = 0; i < 4; ++i) {
            if (name != placement[i]) continue;
            int32_t n = 0;
            if (assignedValue.kind != Token::number || !parseInt32(assignedValue.text, n)) {
                error = name + " takes a whole number, not " + assignedValue.text;
                return false;
            }
            // Starts from the present bounds and replaces one of the four numbers, so a new Left
            // moves the control and keeps its width.
            const bkhost::Rect16 b = control.bounds();
            int v[4] = {b.left, b.top, b.right - b.left, b.bottom - b.top};
            v[i] = n;
            place(control, v[0], v[1], v[2], v[3]);
            return true;
        }
        // Has to stay a local variable: editor points into it and is used until the property is
        // set.
        const std::vector<PropertyGroup> groups = propertyGroups(info);
        const PropertyEditor* editor = findEditor(groups, name);
        if (!editor) {
            error = info.name + " has no property " + name;
            return false;
        }
        EditorValue value;
        std::string typed = assignedValue.text;
        if (editor->kind == EditorKind::text && assignedValue.kind != Token::string) {
            error = name + " takes a string in quotes, not " + typed;
            return false;
        }
        if (editor->kind == EditorKind::picture && sameWord(typed, "Nil")) typed = "none";
        if (editor->kind == EditorKind::enumeration || editor->kind == EditorKind::number) {
            // BASIC code may store any Integer, listed or not.
            if (assignedValue.kind != Token::number || !parseInt32(typed, value.number)) {
                error = name + " takes a whole number, not " + typed;
                return false;
            }
        } else if (!parseEditorValue(*editor, typed, value, error)) {
            return false;
        }
        setProperty(control, *editor, value);
        return true;
    }

    // From here on the name must be a method, either called or, if the records give it an assign
    // routine, assigned to.
    const bkhost::MethodInfo* method = info.method(name);
    if (!method) {
        error = info.name + " has no " + (assigned ? "property or method " : "method ") + name;
        return false;
    }
    const Declaration declaration = parseDeclaration(method->declaration);
    // The counts must agree before the conversion, which takes the type of argument i from
    // parameterTypes[i].
    if (arguments.size() != declaration.parameterTypes.size()) {
        error = name + " takes " + std::to_string(declaration.parameterTypes.size()) + " value(s): " +
                method->declaration;
        return false;
    }
    if (assigned && !method->assignRoutine) {
        error = name + " cannot be assigned to: " + method->declaration;
        return false;
    }
    const bool reading = !assigned && !declaration.resultType.empty();
    // A caller that passes no result has nowhere to put an answer, so such a call is refused
    // before anything runs.
    if (reading && !result) {
        error = name + " gives a value and changes nothing: " + method->declaration;
        return false;
    }
    // madeStrings remembers the strings created for this call, so they can be released even when a
    // later argument does not fit.
    std::vector<Word> words, madeStrings;
    // Turns a token into the word a routine expects and returns false if the token's kind does not
    // suit the type. Any type other than String, Integer and Boolean is taken as an object.
    auto convert = [&](const Token& token, const std::string& type, Word& out) {
        const std::string t = lower(type);
        if (t == "string") {
            if (token.kind != Token::string) return false;
            out = host_.makeString(token.text);
            madeStrings.push_back(out);
            return true;
        }
        if (t == "integer") {
            int32_t n = 0;
            if (token.kind != Token::number || !parseInt32(token.text, n)) return false;
            out = static_cast<Word>(n);
            return true;
        }
        if (t == "boolean") {
            if (token.kind != Token::word || (!sameWord(token.text, "True") && !sameWord(token.text, "False")))
                return false;
            out = sameWord(token.text, "True") ? 1 : 0;
            return true;
        }
        if (token.kind != Token::word) return false;  // an object: a receiver by its name
        out = receiver(token.text);
        return true;
    };
    bool fits = true;
    // Stops at the first argument that does not fit, and the routine is then not called.
    for (size_t i = 0; fits && i < arguments.size(); ++i) {
        Word w = 0;
        fits = convert(arguments[i], declaration.parameterTypes[i], w);
        if (!fits) error = name + ": " + arguments[i].text + " is no " + declaration.parameterTypes[i];
        words.push_back(w);
    }
    Word assignedWord = 0;
    if (fits && assigned) {
        fits = convert(assignedValue, declaration.resultType, assignedWord);
        if (!fits) error = name + ": " + assignedValue.text + " is no " + declaration.resultType;
    }
    if (fits) {
        if (assigned) {
            control.assignMethod(name, words, assignedWord);
        } else {
            const Word answer = control.callMethod(name, words);
            // A string answer is quoted and its reference given back; a null one reads as "".
            // Other answers are written as signed numbers, so a Boolean appears as a number, not
            // as True or False.
            if (reading && lower(declaration.resultType) == "string") {
                *result = quoted(answer ? host_.text(answer) : "");
                if (answer) host_.release(answer);
            } else if (reading) {
                *result = std::to_string(static_cast<int32_t>(answer));
            }
        }
    }
    // Runs for failed conversions as well, hence its place before the return. Receivers are not in
    // the list, as the workbench keeps them.
    for (Word s : madeStrings) host_.release(s);
    if (!fits) return false;
    // Reading a value leaves the script as it was.
    if (reading) return true;

    // The statement as the reference writes it.
    std::string text = basicName(control) + "." + name;
    // The script gets one uniform spelling however the line was typed: BevelButton1.AddRow("One")
    // is recorded as BevelButton1.AddRow "One", while an assignment keeps its parentheses, as in
    // BevelButton1.List(0) = "One".
    std::string list;
    for (const Token& a : arguments) {
        list += (list.empty() ? "" : ", ") + (a.kind == Token::string ? quoted(a.text) : a.text);
    }
    if (assigned) {
        text += "(" + list + ") = " +
                (assignedValue.kind == Token::string ? quoted(assignedValue.text) : assignedValue.text);
    } else if (!list.empty()) {
        text += " " + list;
    }
    note(control, "", text);
    return true;
}

std::vector<std::string> Workbench::basic(const Control& control) const {
    // An empty result means nothing has been recorded for this control.
    std::vector<std::string> out;
    auto script = scripts_.find(control.label());
    if (script == scripts_.end()) return out;
    // A receiver named in a statement is an object the program makes; say so once, first.
    std::vector<std::string> receivers;
    // receivers_ is shared by all controls, so a name is announced only if it turns up in this
    // control's statements. The space in front matches the way run() writes arguments, after a
    // space; the second test keeps a name used twice from being listed twice.
    for (const auto& [name, word] : receivers_)
        for (const auto& statement : script->second.statements)
            if (statement.second.find(" " + name) != std::string::npos &&
                std::find(receivers.begin(), receivers.end(), name) == receivers.end())
                receivers.push_back(name);
    for (const std::string& name : receivers)
        out.push_back("' " + name + ": an object whose class implements actionNotificationReceiver");
    // The statements follow in the order note() left them, which is the order in which they have
    // to run.
    for (const auto& statement : script->second.statements) out.push_back(statement.second);
    return out;
}

}  // namespace bktools
