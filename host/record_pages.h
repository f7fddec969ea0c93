// The page primitives behind the host's page arena, one implementation per target.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace bkhost {
namespace detail {

size_t pageSize();
// Address space without memory or access; null when none is left.
void* reservePages(size_t bytes);
void releaseReservation(void* pages, size_t bytes);
// Reserved pages made readable, writable and zero-filled. False when no memory is left.
bool commitPages(void* pages, size_t bytes);
// Committed pages give their memory back and lose all access, while their addresses stay
// reserved (AddressSanitizer builds: they are poisoned instead, and ASan reports a touch).
// False when the system refused: the pages are then still readable and writable.
bool decommitPages(void* pages, size_t bytes);
// How many places where closed pages meet open ones the arena may make: each is a mapping of
// its own for the system, natively and under Wine, and a process has some 65,000 in all.
// Unlimited where retired pages are poisoned instead of closed.
size_t closedEdgeBudget();
// Installs, once per process, a handler of access faults that asks `opener` first; an address
// it does not take goes on to whatever handled such faults before.
using QuarantineOpener = bool (*)(uintptr_t address);
void installFaultHandler(QuarantineOpener opener);

}  // namespace detail
}  // namespace bkhost
