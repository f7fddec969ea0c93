// docs/reference.md is what the built DLL's records say: the test regenerates it from the DLL
// and fails on any difference, and checks that the hand-written notes cover what the records
// declare.
#include "tools/reference.h"

#include <stdio.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/testing/host_testing.h"
#include "tools/reference_notes.h"

namespace {

using bkhost::testing::HostTest;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool readFile(const char* path, std::string& text) {
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    fclose(file);
    return true;
}

class BasicReferenceTest : public HostTest {};

TEST_F(BasicReferenceTest, CommittedReferenceIsWhatTheDllGenerates) {
    bktools::configureReferenceHost(*host);
    const std::string generated = bktools::basicReference(*host);
    std::string committed;
    ASSERT_TRUE(readFile(BK_REFERENCE_FILE, committed)) << "cannot read " << BK_REFERENCE_FILE;
    if (generated == committed) return;
    const std::vector<std::string> want = splitLines(generated), have = splitLines(committed);
    size_t line = 0;
    while (line < want.size() && line < have.size() && want[line] == have[line]) ++line;
    ADD_FAILURE() << BK_REFERENCE_FILE << " differs from what the DLL generates, first at line " << line + 1
                  << ":\n  committed: " << (line < have.size() ? have[line] : "(end of file)")
                  << "\n  generated: " << (line < want.size() ? want[line] : "(end of file)")
                  << "\nRun tools/write-reference after ./dev build to bring it up to date.";
}

TEST_F(BasicReferenceTest, NotesCoverEveryRegisteredClassAndEnumeration) {
    for (const std::string& name : host->registeredClassNames()) {
        SCOPED_TRACE(name);
        EXPECT_NE(bktools::classNotes(name), nullptr) << "no description of the class";
        for (const bkhost::PropertyInfo& p : host->classInfo(name).properties) {
            if (p.enumCount == 0) continue;
            const std::vector<const char*>* meanings = bktools::enumerationMeanings(name, p.name);
            ASSERT_NE(meanings, nullptr) << p.name << " has " << p.enumCount << " values and no meanings";
            EXPECT_EQ(static_cast<int32_t>(meanings->size()), p.enumCount) << p.name;
        }
    }
}

}  // namespace
