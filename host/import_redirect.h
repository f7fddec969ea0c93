// Redirecting a loaded Windows library's imports: the entry for dll!function in the library's
// import address table is pointed at another routine, so every later call of the library goes
// there. The host uses it to give the plug-in its own clock and heap on Windows.
#pragma once

namespace bkhost {
namespace detail {

// Returns the address the entry held before, or null when the library imports no such routine
// by name (and always null on other targets).
void* redirectImport(void* module, const char* dll, const char* function, void* replacement);

}  // namespace detail
}  // namespace bkhost
