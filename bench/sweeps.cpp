/*
 * Places controls on the emulated host, varies one quantity at a time and records what the work
 * then costs. Redraw passes can simply be repeated, so timeAlone times them in batches; list
 * changes alter the very thing they measure, so perCall times a fixed number of them and undoes
 * them off the clock. Each sweep destroys the controls it places before the next one begins.
 * Timings and bytes per list entry go out through point, while instanceBytes writes records of its
 * own kind.
 */
#include "bench/sweeps.h"

#include <chrono>
#include <string>
#include <vector>

#include "bench/json_lines.h"
#include "bench/looks.h"

namespace bkbench {
namespace {

using bkhost::Control;
using bkhost::Host;
using bkhost::Word;
using Clock = std::chrono::steady_clock;

// Reports one measurement twice, as a record in out and as a readable line on stdout. The flush
// shows the line at once, even when stdout is buffered because it goes to a pipe.
void point(FILE* out, const char* sweep, const std::string& series, double x, const Interval& t, const char* unit = "ns") {
    JsonRecord("sweep").add("sweep", sweep).add("series", series).add("x", x).add("unit", unit).add("median", t.median)
        .add("low", t.low).add("high", t.high).write(out);
    printf("sweep %-10s %-34s x %8g  %10.1f %s (%.1f..%.1f)\n", sweep, series.c_str(), x, t.median, unit, t.low, t.high);
    fflush(stdout);
}

// The string is released as soon as the property is set, so the sweep keeps no reference from one
// caption to the next.
void setCaption(Host& host, Control& c, const std::string& text) {
    const Word s = host.makeString(text);
    c.setProperty("Caption", s);
    host.release(s);
}

Interval redrawTime(Control& c, const TimingOptions& options) {
    return timeAlone([&c] { c.redraw(); }, options);
}

// ---- redraw passes -------------------------------------------------------------------------------

void boundsSweep(Host& host, const TimingOptions& options, FILE* out) {
    for (const std::string& className : host.registeredClassNames())
        for (int side : {16, 64, 256, 1024}) {
            // A fresh control for each size, so a redraw carries nothing over from the smaller
            // one. A class the host cannot place gives null and loses only that point.
            Control* c = host.place(className, lookLeft, lookTop, lookLeft + side, lookTop + side);
            if (!c) continue;
            point(out, "bounds", className, side, redrawTime(*c, options));
            host.destroy(c);
        }
}

void captionSweep(Host& host, const TimingOptions& options, FILE* out) {
    Control* c = host.place("BevelButton", lookLeft, lookTop, lookLeft + 60, lookTop + 22);
    if (!c) return;
    // One button serves every length, so only the caption differs between points. 255 and 256
    // differ by a single character, so a jump between those two is a step rather than growth.
    for (int length : {1, 10, 100, 255, 256, 1000}) {
        setCaption(host, *c, std::string(static_cast<size_t>(length), 'W'));
        point(out, "caption", "BevelButton 60 x 22", length, redrawTime(*c, options));
    }
    host.destroy(c);
}

void bevelSweep(Host& host, const TimingOptions& options, FILE* out) {
    Control* c = host.place("BevelButton", lookLeft, lookTop, lookLeft + 100, lookTop + 100);
    if (!c) return;
    for (int bevel : {0, 1, 2, 4, 8, 16, 32}) {
        c->setProperty("Bevel", static_cast<Word>(bevel));
        // Bevel holds the number of rings minus one, so x is the ring count: Bevel 0 is reported
        // at 1 and Bevel 32 at 33.
        point(out, "bevel", "BevelButton 100 x 100", bevel + 1, redrawTime(*c, options));
    }
    host.destroy(c);
}

void pictureSweep(Host& host, const TimingOptions& options, FILE* out) {
    constexpr int well = 260;  // the largest picture and the well's edge and frame
    Control* c = host.place("ImageWell", lookLeft, lookTop, lookLeft + well, lookTop + well);
    if (!c) return;
    for (int side : {1, 4, 16, 64, 256}) {
        const Word picture = host.makePicture(side, side, RGB(0x30, 0x60, 0xC0));
        c->setProperty("Image", picture);
        point(out, "picture", "ImageWell 260 x 260", side, redrawTime(*c, options));
        // Take the picture out of the well before releasing it, so the control does not go on
        // naming a picture the sweep has given up.
        c->setProperty("Image", 0);
        host.release(picture);
    }
    host.destroy(c);
}

// ---- lists ---------------------------------------------------------------------------------------

// The time per call of `calls` calls of `step`, repeated: each repetition's mean, then the
// median of those with its interval. `undo` puts the list back between repetitions, untimed.
template <typename Step, typename Undo>
Interval perCall(int repetitions, int calls, Step step, Undo undo) {
    std::vector<double> means;
    for (int r = 0; r < repetitions; ++r) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < calls; ++i) step(i);
        // The clock is read before undo runs, which keeps the undoing out of the mean. calls
        // divides the total, so it must not be zero.
        means.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls);
        undo();
    }
    return medianInterval(means);
}

// The sizes must ascend: both list sweeps only grow their list from one size to the next, and
// rowSweep divides by the number of rows added.
std::vector<int> listSizes(bool quick) {
    if (quick) return {10, 100, 1000, 10000};
    return {10, 100, 1000, 3000, 10000, 30000};
}

// Keeps the vector in step with the button's own list, which runs the other way: the vector's back
// is the list's head. Each round must end with exactly these receivers registered, in this order,
// since the next round builds on them.
void receiverSweep(Host& host, int repetitions, FILE* out, bool quick) {
    Control* button = host.place("BevelButton", lookLeft, lookTop, lookLeft + 60, lookTop + 22);
    if (!button) return;
    std::vector<Word> receivers;  // oldest first, as registered
    auto add = [&](Word r) { button->callMethod("addActionNotificationReceiver", {r}); };
    auto remove = [&](Word r) { button->callMethod("removeActionNotificationReceiver", {r}); };
    auto grow = [&](size_t n) {
        while (receivers.size() < n) {
            receivers.push_back(host.makeReceiver("receiver", true));
            add(receivers.back());
        }
    };
    const int x = lookLeft + 30, y = lookTop + 11;
    std::vector<int> sizes = listSizes(quick);
    // Size 0 gives the cost of a press that notifies nobody, the base for the other points.
    sizes.insert(sizes.begin(), 0);
    for (int n : sizes) {
        grow(static_cast<size_t>(n));
        const bool bytesKnown = host.liveAllocatedBytes() >= 0;
        // A press walks the whole list, so longer lists get fewer presses per repetition: 32 at n
        // = 100, 4 at n = 1000, 1 at n = 10000. The undo is empty because these presses leave the
        // list alone.
        const int presses = n >= 10000 ? 1 : (n >= 1000 ? 4 : 32);
        point(out, "receivers", "press notifying every receiver", n, perCall(repetitions, presses, [&](int) {
                  button->mouseDown(x, y);
                  button->mouseUp(x, y);
              }, [] {}));
        // With no receivers k would be 0, and perCall would divide by it.
        if (n == 0) continue;
        // k never exceeds n, so the k oldest receivers exist to be removed: 10 of them at n = 10,
        // 100 at n = 1000.
        const int k = n < 100 ? n : 100;
        std::vector<Word> extra;
        for (int i = 0; i < k; ++i) extra.push_back(host.makeReceiver("extra", true));
        // add k, then remove the k newest (those just added): the list is as before
        point(out, "receivers", "add", n, perCall(repetitions, k, [&](int i) { add(extra[static_cast<size_t>(i)]); }, [&] {
                  for (int i = k - 1; i >= 0; --i) remove(extra[static_cast<size_t>(i)]);
              }));
        // The undo above took the extras off again, so they are registered once more for the
        // removals timed next.
        for (int i = 0; i < k; ++i) add(extra[static_cast<size_t>(i)]);
        point(out, "receivers", "remove the newest", n,
              perCall(repetitions, k, [&](int i) { remove(extra[static_cast<size_t>(k - 1 - i)]); }, [&] {
                  // Adding in the original order puts extra[k - 1] back at the head, where the
                  // next repetition's first removal finds it without a walk.
                  for (int i = 0; i < k; ++i) add(extra[static_cast<size_t>(i)]);
              }));
        // The last undo left the extras registered; they must go before the oldest are timed, or
        // the list would be k too long.
        for (int i = k - 1; i >= 0; --i) remove(extra[static_cast<size_t>(i)]);
        // remove the k oldest, then register them again (now the newest); the oldest are then others
        point(out, "receivers", "remove the oldest", n, perCall(repetitions, k, [&](int i) { remove(receivers[static_cast<size_t>(i)]); }, [&] {
                  std::vector<Word> moved(receivers.begin(), receivers.begin() + k);
                  // The vector is rotated just as the list is, so its first k entries are again
                  // the k oldest when the next repetition starts.
                  receivers.erase(receivers.begin(), receivers.begin() + k);
                  for (Word r : moved) {
                      add(r);
                      receivers.push_back(r);
                  }
              }));
        for (Word r : extra) host.release(r);
        if (bytesKnown) {
            // bytes the plug-in holds per registration: k more, measured, then taken back
            std::vector<Word> probe;
            for (int i = 0; i < k; ++i) probe.push_back(host.makeReceiver("probe", true));
            // Read after the probes are made, so that only what registering them allocates is
            // counted.
            const int64_t start = host.liveAllocatedBytes();
            for (Word r : probe) add(r);
            const double perReceiver = static_cast<double>(host.liveAllocatedBytes() - start) / k;
            for (int i = k - 1; i >= 0; --i) remove(probe[static_cast<size_t>(i)]);
            for (Word r : probe) host.release(r);
            // A single measurement has no spread, so the median and both ends are the same number.
            point(out, "bytes", "per receiver", n, Interval{perReceiver, perReceiver, perReceiver}, "bytes");
        }
    }
    // Unregister first, then release: the button's list must not outlive the sweep's own
    // references.
    for (Word r : receivers) remove(r);
    for (Word r : receivers) host.release(r);
    host.destroy(button);
}

// rows is the sweep's own count of the menu's rows; the button is not asked for it. Rows must
// therefore change only through addRow and removeRow until the end.
void rowSweep(Host& host, int repetitions, FILE* out, bool quick) {
    Control* button = host.place("BevelButton", lookLeft, lookTop, lookLeft + 60, lookTop + 22);
    if (!button) return;
    const Word text = host.makeString("Row");
    int rows = 0;
    auto addRow = [&] {
        button->callMethod("AddRow", {text});
        ++rows;
    };
    auto removeRow = [&](int index) {
        button->callMethod("RemoveRow", {static_cast<Word>(index)});
        --rows;
    };
    for (int n : listSizes(quick)) {
        const int64_t before = host.liveAllocatedBytes();
        // The undo steps bring the list back to the previous size, so this is the gap between
        // sizes: 10, then 90, then 900.
        const int added = n - rows;
        while (rows < n) addRow();
        if (before >= 0) {
            const double perRow = static_cast<double>(host.liveAllocatedBytes() - before) / added;
            point(out, "bytes", "per menu row", n, Interval{perRow, perRow, perRow}, "bytes");
        }
        const int k = n < 100 ? n : 100;
        point(out, "rows", "AddRow", n, perCall(repetitions, k, [&](int) { addRow(); }, [&] {
                  while (rows > n) removeRow(rows - 1);
              }));
        point(out, "rows", "RemoveRow(last)", n, perCall(repetitions, k, [&](int) { removeRow(rows - 1); }, [&] {
                  while (rows < n) addRow();
              }));
        // Each row has the same text, so adding k rows after removing k from the front restores an
        // equal list.
        point(out, "rows", "RemoveRow(0)", n, perCall(repetitions, k, [&](int) { removeRow(0); }, [&] {
                  while (rows < n) addRow();
              }));
    }
    button->callMethod("DeleteAllRows");
    host.release(text);
    host.destroy(button);
}

void instanceBytes(Host& host, FILE* out) {
    for (const std::string& className : host.registeredClassNames()) {
        const int64_t before = host.liveAllocatedBytes();
        Control* c = host.place(className, lookLeft, lookTop, lookLeft + 20, lookTop + 20);
        if (!c) continue;
        // An unknown heap is written as 0, and heapKnown tells it from a measured 0.
        const double heap = before < 0 ? 0 : static_cast<double>(host.liveAllocatedBytes() - before);
        JsonRecord("instance").add("class", className).add("record", c->dataSize()).add("heap", heap)
            .add("heapKnown", before < 0 ? 0 : 1).write(out);
        host.destroy(c);
    }
}

}  // namespace

void runSweeps(Host& host, const TimingOptions& options, FILE* out, bool quick) {
    instanceBytes(host, out);
    boundsSweep(host, options, out);
    captionSweep(host, options, out);
    bevelSweep(host, options, out);
    pictureSweep(host, options, out);
    // These counts apply to the list sweeps alone; redraws follow options. Five values are too few
    // for a 95% interval, so a quick run reports their whole range, while 15 give the 4th and 12th
    // smallest.
    const int repetitions = quick ? 5 : 15;
    receiverSweep(host, repetitions, out, quick);
    rowSweep(host, repetitions, out, quick);
}

}  // namespace bkbench
