// Properties and methods reached through a reference resolved once (Host::property,
// Host::method) do exactly what the same calls by name do: each case runs on a fresh host once
// by name and once through references, and everything it leaves behind is compared.
#include <stdio.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/testing/host_testing.h"
#include "tests/host/probe_class.h"

namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::HostOptions;
using bkhost::MethodRef;
using bkhost::PropertyRef;
using bkhost::Word;
using bkhost::testing::noProblems;

// Eight digits and the terminator are the most a 32-bit word needs, so 16 characters are enough.
std::string hex(Word w) {
    char text[16];
    snprintf(text, sizeof text, "%X", w);
    return text;
}

// One way to reach the Probe's properties and methods: by name, or through references resolved
// when the way is made, before the case runs.
class Way {
public:
    // References are resolved even when the calls will go by name, so both runs ask the host for
    // the same things and any problem that resolving raises appears in both. A case can use only
    // the names listed here: through references, any other name makes at() throw.
    Way(Host& host, bool resolved) : resolved_(resolved) {
        for (const char* p : {"Title", "Level", "On", "Count"}) properties_.emplace(p, host.property("Probe", p));
        for (const char* m : {"Reset", "Add", "Item"}) methods_.emplace(m, host.method("Probe", m));
    }
    void set(Control& c, const std::string& name, Word value) {
        resolved_ ? c.setProperty(properties_.at(name), value) : c.setProperty(name, value);
    }
    Word get(Control& c, const std::string& name) {
        return resolved_ ? c.getProperty(properties_.at(name)) : c.getProperty(name);
    }
    Word call(Control& c, const std::string& name, std::initializer_list<Word> args) {
        return resolved_ ? c.callMethod(methods_.at(name), args) : c.callMethod(name, args);
    }
    void assign(Control& c, const std::string& name, std::initializer_list<Word> args, Word value) {
        resolved_ ? c.assignMethod(methods_.at(name), args, value) : c.assignMethod(name, args, value);
    }

private:
    bool resolved_;
    std::map<std::string, PropertyRef> properties_;
    std::map<std::string, MethodRef> methods_;
};

// What is compared between the two runs. Nothing in it may depend on the particular host, such as
// an object's address, or equal behaviour would look different.
struct Outcome {
    Word result = 0;
    std::vector<Word> record;          // the record's words afterwards (none once destroyed)
    std::vector<std::string> routines;  // the Probe's routines as they were called
    std::vector<std::string> problems;
};

// The lambda gets its host, control and way from outside and keeps no state, so the same case can
// run twice from the same starting point.
struct Case {
    const char* what;
    std::function<Word(Host&, Control&, Way&)> run;
};

// Runs a case on a fresh host with a Probe whose record is filled with a pattern, so a write of
// the wrong width or at the wrong place shows in the record.
Outcome outcomeOf(const Case& c, bool resolved) {
    Host host(HostOptions::withoutPlugin());
    probe::registerWith(host);
    Outcome out;
    Control* control = host.place("Probe");
    // Filling by whole words lets a one-byte write be told from a four-byte one: the first leaves
    // three bytes of the word at A5.
    for (int32_t offset = 0; offset < control->dataSize(); offset += 4) control->writeWord(offset, 0xA5A5A5A5u);
    const Word self = control->instance();
    // The two runs have different hosts, so the control's address may differ between them. It is
    // replaced by "self"; any other instance shows up as a number.
    const auto who = [self](Word instance) { return instance == self ? std::string("self") : hex(instance); };
    probe::hooks.titleGetter = [&](Word instance, int32_t param) {
        out.routines.push_back("title getter " + who(instance) + " " + hex(param));
        // A fixed answer unrelated to the value set: reading Title after setting 0x5151 must give
        // 0x7E57 if the getter routine was used.
        return Word(0x7E57);
    };
    probe::hooks.titleSetter = [&](Word instance, int32_t param, Word value) {
        out.routines.push_back("title setter " + who(instance) + " " + hex(param) + " " + hex(value));
    };
    probe::hooks.countSetter = [&](Word instance, int32_t param, Word value) {
        out.routines.push_back("count setter " + who(instance) + " " + hex(param) + " " + hex(value));
    };
    probe::hooks.method = [&](Word instance, std::vector<Word> args) {
        std::string text = "method " + who(instance);
        Word result = 0x600D;
        for (Word a : args) {
            text += " " + hex(a);
            // Folds the arguments in so that their order matters. Starting from 0x600D (24589),
            // the arguments 6 and 7 give 762265 and then 23630222, while 7 and 6 would end at
            // 23630252.
            result = result * 31 + a;
        }
        out.routines.push_back(text);
        return result;
    };
    probe::hooks.itemAssign = [&](Word instance, Word row, Word value) {
        out.routines.push_back("item assignment " + who(instance) + " " + hex(row) + " " + hex(value));
    };
    // Made before the case runs, so a case that moves the record or destroys the control does so
    // with references that are already resolved.
    Way way(host, resolved);
    out.result = c.run(host, *control, way);
    // A destroyed control's record must not be read, so it stays an empty list, which still
    // compares equal between the two runs.
    if (!control->destroyed())
        for (int32_t offset = 0; offset < control->dataSize(); offset += 4) out.record.push_back(control->readWord(offset));
    out.problems = host.problems();
    // The hooks are shared by the whole program and refer to locals of this function, so they must
    // be emptied before it returns.
    probe::hooks = probe::Hooks();
    return out;
}

// The cases state no expected values; the test only demands that both ways agree. The inputs are
// chosen to make differences visible: 0x1C3, for instance, does not fit the one-byte field, so a
// write of the wrong width would change the bytes next to it.
const Case cases[] = {
    {"a Boolean field, one byte", [](Host&, Control& c, Way& w) { w.set(c, "On", 0x1C3); return w.get(c, "On"); }},
    {"an Integer field, four bytes",
     [](Host&, Control& c, Way& w) { w.set(c, "Level", static_cast<Word>(-7)); return w.get(c, "Level"); }},
    {"a setter routine with no getter",
     [](Host&, Control& c, Way& w) { w.set(c, "Count", 99); return w.get(c, "Count"); }},
    {"getter and setter routines",
     [](Host&, Control& c, Way& w) { w.set(c, "Title", 0x5151); return w.get(c, "Title"); }},
    {"method arguments in order", [](Host&, Control& c, Way& w) { return w.call(c, "Add", {6, 7}); }},
    {"a method without arguments", [](Host&, Control& c, Way& w) { return w.call(c, "Reset", {}); }},
    {"an assignment: the value after the arguments",
     [](Host&, Control& c, Way& w) { w.assign(c, "Item", {3}, 0xBEEF); return w.call(c, "Item", {4}); }},
    {"the wrong number of arguments", [](Host&, Control& c, Way& w) { return w.call(c, "Add", {1}); }},
    {"an assignment to a method that has none",
     [](Host&, Control& c, Way& w) { w.assign(c, "Add", {1, 2}, 3); return Word(0); }},
    {"fields after the host moved the record",
     [](Host& h, Control& c, Way& w) {
         // The references were resolved before this move, so one that had kept the old place would
         // write and read elsewhere in the record than the call by name. Both fields go into the
         // sum, so a wrong read of either shows in the result.
         h.setDataOffset("Probe", 40);
         w.set(c, "On", 1);
         w.set(c, "Level", 0x12345678);
         return w.get(c, "Level") + w.get(c, "On");
     }},
    {"a destroyed control",
     [](Host& h, Control& c, Way& w) {
         // The Control object can still be called after this, and each kind of access is tried on
         // it: a field, a setter routine, an assignment, a read and a method. What each returns or
         // reports must be the same both ways.
         h.destroy(&c);
         w.set(c, "Level", 5);
         w.set(c, "Title", 5);
         w.assign(c, "Item", {1}, 2);
         return w.get(c, "On") + w.call(c, "Add", {1, 2});
     }},
};

TEST(ResolvedCalls, DoWhatTheSameCallsByNameDo) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome byName = outcomeOf(c, false);
        const Outcome resolved = outcomeOf(c, true);
        // Comparing the parts separately tells a maintainer where the two ways part: in the value
        // returned, the bytes written, the routines called or the problems reported.
        EXPECT_EQ(resolved.result, byName.result);
        EXPECT_EQ(resolved.record, byName.record);
        EXPECT_EQ(resolved.routines, byName.routines);
        EXPECT_EQ(resolved.problems, byName.problems);
    }
}

TEST(ResolvedCalls, AreBoundToTheClassTheyWereResolvedFor) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    Control* button = host.place("BevelButton", 10, 20, 70, 42);
    Control* placard = host.place("Placard", 10, 50, 70, 80);
    const PropertyRef placardValue = host.property("Placard", "Value");
    const MethodRef removeRow = host.method("BevelButton", "RemoveRow");
    // A reference converts to true only if it resolved, so this stops the test before a failed
    // lookup could be mistaken for a refused call.
    ASSERT_TRUE(placardValue && removeRow);
    ASSERT_TRUE(noProblems(host));

    placard->setProperty(placardValue, 1);
    EXPECT_EQ(placard->getProperty("Value"), 1u);
    // BevelButton has a property called Value too, so without a check of the class this call could
    // set it. It must instead leave the value at 0 and be reported.
    button->setProperty(placardValue, 1);
    EXPECT_EQ(button->getProperty("Value"), 0u) << "a Placard's reference must not reach a BevelButton";
    placard->callMethod(removeRow, {0});
    // The whole list is compared, so the proper use on the Placard must have reported nothing, and
    // the two misuses appear in the order they were made.
    EXPECT_EQ(host.problems(),
              (std::vector<std::string>{"a test set Value of BevelButton#1 through a reference resolved for Placard",
                                        "a test called RemoveRow of Placard#1 through a reference resolved for BevelButton"}));
    host.clearProblems();

    // The name is misspelt on purpose. A lookup that fails gives a reference that tests false and
    // records a problem at once; using that reference records another and does not reach the
    // control.
    const PropertyRef missing = host.property("BevelButton", "Valu");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(host.method("Nothing", "RemoveRow"));
    button->setProperty(missing, 1);
    EXPECT_EQ(host.problems(),
              (std::vector<std::string>{"a test resolved the property Valu of BevelButton, which has none of that name",
                                        "a test resolved the method RemoveRow of Nothing, which has none of that name",
                                        "a test set Valu of BevelButton#1 through a reference that did not resolve"}));
}

// A Picture field the host reads itself, behind a setter routine that keeps a reference: read by
// name and through a reference, the picture's count moves alike.
TEST(ResolvedCalls, ReadAPictureFieldAsTheCallByNameDoes) {
    Host host;
    ASSERT_TRUE(host.pluginLoaded()) << host.loadError();
    Control* well = host.place("ImageWell", 10, 20, 74, 84);
    const PropertyRef image = host.property("ImageWell", "Image");
    const Word picture = host.makePicture(8, 8, bkhost::colorRef(1, 2, 3));
    well->setProperty(image, picture);
    // One reference belongs to this test from makePicture and one to the control.
    const int32_t held = host.refs(picture);
    EXPECT_EQ(held, 2) << "the setter keeps a reference of its own";
    EXPECT_EQ(well->getProperty("Image"), picture);
    // Taken after the read by name, so the read through the reference that follows must not move
    // the count from here.
    const int32_t afterByName = host.refs(picture);
    EXPECT_EQ(well->getProperty(image), picture);
    EXPECT_EQ(host.refs(picture), afterByName);
    well->setProperty("Image", 0);
    // Clearing the property drops the control's reference and leaves the test's own. Had either
    // read left a reference behind, the count would be above 1.
    EXPECT_EQ(host.refs(picture), 1);
    host.release(picture);
    EXPECT_TRUE(noProblems(host));
}

}  // namespace
