// What the plug-in hands three GDI routines, in call order: the rectangles of DrawTextA, the
// colours of CreatePen and the requests of CreateFontA. Natively they come from the stand-in's
// call log, under Wine through the library's redirected imports of the three. One recorder at a
// time.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "host/testing/redirected_import.h"

namespace bkhost {
namespace testing {

std::string rectangleText(const RECT& r);  // "(left,top,right,bottom)"

class GdiArguments {
public:
    explicit GdiArguments(Host& host);  // clears the host's log
    GdiArguments(const GdiArguments&) = delete;
    GdiArguments& operator=(const GdiArguments&) = delete;

    // Since the recorder was made (natively: since the host's log was last cleared).
    std::vector<std::string> drawTextRectangles() const;
    std::vector<COLORREF> penColours() const;
    // Every argument as the stand-in logs it: "height, width, ..., pitchAndFamily, \"face\"".
    std::vector<std::string> fontRequests() const;

private:
    Host& host_;
    RedirectedImport drawText_, createPen_, createFont_;
};

}  // namespace testing
}  // namespace bkhost
