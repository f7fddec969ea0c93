// The page primitives behind RecordMemory, one implementation per target.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace bkhost {
namespace detail {

size_t pageSize();
void* mapPages(size_t bytes);  // whole pages, readable and writable; null when none are left
void unmapPages(void* pages, size_t bytes);
// Without access a touch faults (AddressSanitizer builds: the pages are poisoned instead).
void setPagesAccessible(void* pages, size_t bytes, bool accessible);
// Installs, once per process, a handler of access faults that asks `opener` first; an address
// it does not take goes on to whatever handled such faults before.
using QuarantineOpener = bool (*)(uintptr_t address);
void installFaultHandler(QuarantineOpener opener);

}  // namespace detail
}  // namespace bkhost
