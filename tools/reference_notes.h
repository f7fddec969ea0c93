// The hand-written part of the BASIC reference: what each class is for, how it behaves under the
// mouse, and what its enumeration values mean (the records carry only "=#468"-style literals).
#pragma once

#include <string>
#include <vector>

namespace bktools {

struct ClassNotes {
    const char* className;
    const char* summary;
    const char* mouse;
};

// The eight classes in the order the plug-in registers them.
const std::vector<ClassNotes>& allClassNotes();
const ClassNotes* classNotes(const std::string& className);

// The meaning of each value 0, 1, 2, ... of an enumerated property; null when there is none.
const std::vector<const char*>* enumerationMeanings(const std::string& className, const std::string& property);

// What an enumerated property does with a number outside its list (BASIC code can store any
// Integer), and, where two numbers of the list look the same, why both are there; null when
// there is nothing to say.
struct EnumerationRemark {
    const char* className;
    const char* property;
    const char* outOfRange;
    const char* sameLook;
};
const EnumerationRemark* enumerationRemark(const std::string& className, const std::string& property);
// Why a list holds two numbers with one look, said once per class after the sameLook remarks.
const char* sameLookReason();

// One sentence on a property, a method or an event; null when there is nothing to add.
const char* propertyNote(const std::string& className, const std::string& property);
const char* methodNote(const std::string& className, const std::string& method);
const char* eventNote(const std::string& className, const std::string& event);

}  // namespace bktools
