// The plug-in's library-wide state (its .data and .bss: the host's resolver, the routine cache,
// the stepper's repeat times, the registration records the host writes into) kept as it was
// when the library was loaded, and put back before each input, so one copy of the library
// serves every input of a fuzzing session as a fresh copy would. Native only.
#pragma once

#include <string>

namespace bkfuzz {

// Loads the library at `path` for the life of the process and keeps its state as loaded;
// false with `error` set when it cannot.
bool keepLibraryState(const std::string& path, std::string& error);
// Puts the kept state back. Only between runs: no Host may be using the library.
void restoreLibraryState();

}  // namespace bkfuzz
