// Win32: points one import of the loaded plug-in at a routine of the test for as long as it
// lives, and back at what the import held before at its end. The routine calls on to
// previous() to reach the real one (or whatever an earlier redirection put there). Natively the
// plug-in calls the stand-in directly: nothing is redirected and previous() is null.
#pragma once

#include "host/host.h"

namespace bkhost {
namespace testing {

class RedirectedImport {
public:
    RedirectedImport(Host& host, const char* dll, const char* function, void* replacement)
        : host_(host), dll_(dll), function_(function), previous_(host.redirectImport(dll, function, replacement)) {}
    ~RedirectedImport() {
        if (previous_) host_.redirectImport(dll_, function_, previous_);
    }
    RedirectedImport(const RedirectedImport&) = delete;
    RedirectedImport& operator=(const RedirectedImport&) = delete;

    void* previous() const { return previous_; }
    template <typename Routine>
    Routine previousAs() const {
        return reinterpret_cast<Routine>(previous_);
    }

private:
    Host& host_;
    const char* dll_;
    const char* function_;
    void* previous_;
};

}  // namespace testing
}  // namespace bkhost
