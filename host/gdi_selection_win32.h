// Win32: the bookkeeping shared by the host's GDI watch and the tests' counting wrappers: the
// stock objects, and which of the plug-in's objects are selected into which device context.
#pragma once

#include <map>
#include <set>

#include "platform/win32.h"

namespace bkhost {
namespace detail {

constexpr int lastStockObject = 19;  // stock object ids run from WHITE_BRUSH (0) to DC_PEN (19)

inline std::set<HGDIOBJ> stockObjects() {
    std::set<HGDIOBJ> stock;
    for (int i = 0; i <= lastStockObject; ++i)
        if (HGDIOBJ object = GetStockObject(i)) stock.insert(object);
    return stock;
}

// The plug-in's objects selected now, per device context and kind.
class SelectedObjects {
public:
    // After SelectObject(dc, object) answered `previous`; `kind` is the object's type from before
    // the call, `plugins` whether the plug-in made it.
    void afterSelect(HDC dc, HGDIOBJ object, DWORD kind, HGDIOBJ previous, bool plugins) {
        // A region is copied into the clip, not selected; the other kinds stay selected until replaced.
        if (!previous || kind == OBJ_REGION) return;
        if (plugins) {
            byDc_[dc][kind] = object;
            return;
        }
        // A device context with none of the plug-in's objects selected leaves the table, so that
        // a deletion looks through the few that have some, not every one ever drawn on.
        auto entry = byDc_.find(dc);
        if (entry != byDc_.end() && entry->second.erase(kind) && entry->second.empty()) byDc_.erase(entry);
    }

    // Forgets `object` where it is selected (it is being deleted); true when it was.
    bool deselect(HGDIOBJ object) {
        for (auto& dc : byDc_)
            for (auto it = dc.second.begin(); it != dc.second.end(); ++it)
                if (it->second == object) {
                    dc.second.erase(it);
                    return true;
                }
        return false;
    }

private:
    std::map<HDC, std::map<DWORD, HGDIOBJ>> byDc_;
};

}  // namespace detail
}  // namespace bkhost
