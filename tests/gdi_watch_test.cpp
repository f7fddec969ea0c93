// Under Wine the host watches the plug-in's GDI objects itself, in every host that checks its
// callbacks: a pen left alive or deleted while still selected is a problem naming the callback,
// the control and the pen with its colour, as the stand-in's findings are natively. The faults
// are made by pointing one import of the plug-in at a routine that drops part of the call.
#include <string>

#include "host/testing/host_testing.h"
#include "host/testing/redirected_import.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

#if defined(_WIN32)

using DeleteRoutine = BOOL(WINAPI*)(HGDIOBJ);
using SelectRoutine = HGDIOBJ(WINAPI*)(HDC, HGDIOBJ);
DeleteRoutine nextDelete = nullptr;
SelectRoutine nextSelect = nullptr;

// The plug-in's pens are never deleted.
BOOL WINAPI keepPens(HGDIOBJ object) { return GetObjectType(object) == OBJ_PEN ? TRUE : nextDelete(object); }

// The device context's own pen is never selected back, so the pass's pen is still selected
// when it is deleted.
HGDIOBJ WINAPI keepPassPenSelected(HDC dc, HGDIOBJ object) {
    if (object == GetStockObject(BLACK_PEN)) return GetCurrentObject(dc, OBJ_PEN);
    return nextSelect(dc, object);
}

class GdiWatch : public HostTest {};

TEST_F(GdiWatch, APenLeftAliveOrDeletedWhileSelectedIsNamedWithTheCallback) {
    struct Case {
        const char* name;
        const char* function;
        void* replacement;
        const char* finding;  // after the pen's name and colour
    };
    const Case cases[] = {
        {"never deleted", "DeleteObject", reinterpret_cast<void*>(&keepPens), " never deleted"},
        {"deleted while selected", "SelectObject", reinterpret_cast<void*>(&keepPassPenSelected),
         ") deleted while selected"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Control* placard = host->place("Placard", 10, 20, 74, 84);
        {
            RedirectedImport fault(*host, "gdi32.dll", k.function, k.replacement);
            ASSERT_NE(fault.previous(), nullptr);
            nextDelete = fault.previousAs<DeleteRoutine>();
            nextSelect = fault.previousAs<SelectRoutine>();
            host->clearProblems();
            placard->redraw();
        }
        bool named = false;
        for (const std::string& p : host->problems())
            named = named || (p.find("after redraw of " + placard->label() + ", GDI reports: ") == 0 &&
                              p.find("pen#") != std::string::npos && p.find("(PS_SOLID, 0x00") != std::string::npos &&
                              p.find(k.finding) != std::string::npos);
        EXPECT_TRUE(named) << ::testing::PrintToString(host->problems());
        host->clearProblems();
        host->destroy(placard);
    }
}

#endif  // _WIN32

}  // namespace
