// The BASIC examples of the reference: short code a programmer would write with each class. The
// tests cannot run them; the reference's test checks every control member, event handler and
// interface they name against the DLL's records instead.
//
// How an example is written, so that the check can read it:
//   - a control placed on a window is its class name and a number (BevelButton1), or Me inside
//     one of its own event handlers; ControlN.Member must be a property, method or event of the
//     class, or one of environmentMembers;
//   - an event handler is a Sub or Function line whose declaration is the event's, as the records
//     declare it (a handler without arguments may add "()");
//   - a class implementing an interface says "Implements name"; the name must be the type of a
//     method argument in the records, and its handlers those of interfaceRoutines.
#pragma once

#include <vector>

namespace bktools {

struct BasicExample {
    const char* className;
    const char* text;  // one or two sentences before the code
    const char* code;
};

struct InterfaceRoutine {
    const char* interfaceName;
    const char* declaration;
};

const std::vector<BasicExample>& basicExamples();
// What every control has in the environment, whatever its records say.
const std::vector<const char*>& environmentMembers();
// The routines the plug-in calls on an object that implements one of its interfaces.
const std::vector<InterfaceRoutine>& interfaceRoutines();

}  // namespace bktools
