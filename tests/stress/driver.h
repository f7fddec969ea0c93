// Runs an operation sequence on a fresh Host that loads its own copy of the plug-in, and checks
// after every operation what must hold whatever the sequence:
//   - the host recorded no problem: guard bytes behind each record, the device context handed
//     back as it was, every graphics context from KOVAGetControlGraphics released, no host
//     object used after its last reference, and natively the stand-in's strictness report;
//   - win32: every GDI object the plug-in created during the operation was deleted, never while
//     selected, and no stock object was deleted (counted through its redirected imports);
//   - every host object's reference count, and every picture's description locks, equal what a
//     model of the controls says the plug-in holds; no other host string is alive;
//   - the bevel buttons' menu rows, read back through List, and the popup menu built from them
//     equal the model's rows; the plug-in's live heap blocks are its rows and receivers;
//   - the events raised, mouseDown's answers, invalidations, accelerators and Value read back
//     follow the model, with the neutral results of any withheld host routine.
// After the last operation every control is destroyed and every count must be back to the
// host's own.
#pragma once

#include <stddef.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/testing/isolation.h"
#include "tests/stress/catalogue.h"
#include "tests/stress/operation.h"

namespace bkstress {

struct StressOptions {
    std::set<std::string> withheld;  // host routines the resolver answers with null
    // Every operation runs with the first, second, ... heap allocation failing in turn, until it
    // runs without a failure; after each failed attempt nothing may have changed.
    bool injectAllocationFailures = false;
    // Each run loads its own copy of the plug-in; off, it shares the copy loaded in the process,
    // whose library-wide state the caller puts back between runs (the fuzzer cannot follow code
    // that is unloaded again).
    bool freshCopy = true;
};

// A failed check: `step` is the operation's index in the sequence, `check` one of "problem", "gdi",
// "refs", "rows", "menu", "heap", "behaviour", "crash".
using Failure = bkhost::testing::Outcome;

// Called before each operation runs, with its index (for crash reports).
using ProgressHook = bkhost::testing::StepHook;

// Runs ops[i] for every i with keep[i] (all when keep is empty), then destroys everything.
std::optional<Failure> runOperations(const std::vector<Operation>& ops, const StressOptions& options,
                                     const std::vector<bool>& keep = {}, const ProgressHook& progress = {});

// The registered classes, read through a Host made for the purpose.
const Catalogue& pluginCatalogue();

}  // namespace bkstress
