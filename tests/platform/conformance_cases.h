// The fixed drawings of the conformance check. The same code runs on Windows GDI (under Wine,
// giving the reference) and on the stand-in; every result is one named line of text.
#pragma once

#include <string>
#include <vector>

namespace bkconf {

struct CaseResult {
    std::string name;  // unique, without tabs
    std::string text;  // a picture (see encodePicture) or the values a behaviour case printed
};

std::vector<CaseResult> runConformanceCases();

// "name<TAB>text" lines after a header line; readDump returns false when the file is missing
// or does not start with the header.
bool writeDump(const char* path, const std::vector<CaseResult>& results);
bool readDump(const char* path, std::vector<CaseResult>* results);

}  // namespace bkconf
