// A picture of a whole canvas (bounds plus margin) for matchPixels: '.' where nothing may be
// painted, painted in bounds coordinates with inclusive ranges.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"

namespace bkhost {
namespace testing {

class Sketch {
public:
    Sketch(int left, int top, int width, int height)
        : left_(left), top_(top), rows_(height + canvasMargin, std::string(width + canvasMargin, '.')) {}

    void fill(int x0, int y0, int x1, int y1, char c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const int cx = x - left_, cy = y - top_;
                if (cy >= 0 && cy < static_cast<int>(rows_.size()) && cx >= 0 && cx < static_cast<int>(rows_[cy].size()))
                    rows_[cy][cx] = c;
            }
    }
    void outline(int x0, int y0, int x1, int y1, char c) {
        fill(x0, y0, x1, y0, c);
        fill(x0, y1, x1, y1, c);
        fill(x0, y0, x0, y1, c);
        fill(x1, y0, x1, y1, c);
    }
    const std::vector<std::string>& rows() const { return rows_; }
    std::vector<std::string>& rows() { return rows_; }

private:
    int left_, top_;
    std::vector<std::string> rows_;
};

}  // namespace testing
}  // namespace bkhost
