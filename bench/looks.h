// Every control and look the benchmarks measure: how to put a placed control into the look, and
// the floor that paints the same pixels. Each look is a row of one table (looks.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_host.h"
#include "bench/floors.h"

namespace bkbench {

struct LookRecipe {
    std::string className, look;
    int width, height;
    // Sets properties and state, through the records and slots as a host does.
    std::function<void(BenchHost&, BenchControl&)> setUp;
    std::function<std::unique_ptr<Floor>(Bounds, HDC measure)> floor;
    // Bevel buttons: the floor that also measures the caption in every pass.
    std::function<std::unique_ptr<Floor>(Bounds, HDC measure)> measuringFloor;
};

// Pictures the looks show are made by `host`, which must outlive the returned recipes.
std::vector<LookRecipe> lookTable(BenchHost& host);

// A look made ready to measure: the control placed and set up, the floor with its own canvas.
struct PreparedLook {
    LookRecipe recipe;
    BenchControl* control = nullptr;
    std::unique_ptr<Canvas> floorCanvas;
    std::unique_ptr<Floor> floor;
    int differing = -1;  // pixels that differ between the plug-in's pass and the floor's
    int painted = 0;     // pixels the plug-in's pass painted

    std::string name() const { return recipe.className + "/" + recipe.look; }
    void pluginPass(BenchHost& host) { host.redraw(control); }
    void floorPass() { floor->paint(floorCanvas->dc()); }
};

// Places the control, sets it up, and compares one pass of each on fresh canvases.
std::unique_ptr<PreparedLook> prepare(BenchHost& host, const LookRecipe& recipe);

// Where every control is placed: away from (0, 0), so the bounds' offset is exercised.
constexpr int lookLeft = 10, lookTop = 20;

}  // namespace bkbench
