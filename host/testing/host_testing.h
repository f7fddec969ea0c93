// Test helpers over the emulated host: sequence and pixel matching, the host's problem list,
// and a fixture that runs every test on a fresh Host and fails it on any problem left over.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/testing/pixels.h"
#include "host/testing/sequence.h"

namespace bkhost {
namespace testing {

// The colour the plug-in draws with for a system colour index under a test host (every Host
// made with default options): distinct for every index on both targets.
inline COLORREF sysColour(int index) { return distinctSysColour(index); }

// Success when the host recorded no problem; otherwise lists them and clears the list, so
// one fault is reported once.
::testing::AssertionResult noProblems(Host& host);

// A fresh Host with the plug-in loaded for each test. TearDown destroys the controls still
// placed and expects the host to have recorded no problem.
class HostTest : public ::testing::Test {
protected:
    virtual HostOptions hostOptions() const { return HostOptions(); }
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<Host> host;
};

}  // namespace testing
}  // namespace bkhost
