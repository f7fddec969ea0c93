/*
 * Measures what calling a control's routines through the host costs, against calling the same
 * routines directly. One bevel button is placed, and for each routine it offers, a pair of
 * closures is built: one goes by name through the host, the other straight to the routine's
 * address with the instance as first argument. All pairs are collected first and then timed with
 * timePaired, so they run on the same button, which must stay alive until the last timing is done.
 */
#include "bench/host_calls.h"

#include <functional>

namespace bkbench {
namespace {

using bkhost::Word;
#if defined(_WIN32)
// A direct call must use the routine's own calling convention, or the arguments and stack go
// wrong. The attribute is GCC and Clang syntax.
#define BENCH_CDECL __attribute__((cdecl))
#else
#define BENCH_CDECL
#endif
using Getter = Word(BENCH_CDECL*)(Word, int32_t);
using Setter = void(BENCH_CDECL*)(Word, int32_t, Word);
using Method = Word(BENCH_CDECL*)(Word, Word, Word, Word);

// The address is widened to pointer size before the cast. Nothing checks that `Fn` fits the
// routine; the caller must choose the right signature.
template <typename Fn>
Fn routineAt(Word address) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(static_cast<uintptr_t>(address)));
}

}  // namespace

std::vector<HostCallCost> measureHostCalls(bkhost::Host& host, const TimingOptions& options) {
    std::vector<HostCallCost> out;
    bkhost::Control* button = host.place("BevelButton", 10, 20, 70, 42);
    // If the button cannot be placed, the result is empty.
    if (!button) return out;
    const bkhost::ClassInfo info = button->classInfo();
    const bkhost::PropertyInfo* value = info.property("Value");
    const bkhost::PropertyInfo* menuValue = info.property("MenuValue");
    const bkhost::PropertyInfo* caption = info.property("Caption");
    const bkhost::MethodInfo* removeRow = info.method("RemoveRow");
    const bkhost::MethodInfo* list = info.method("List");
    const Word instance = button->instance();
    // Each pair is the same call twice: by name through the host, and straight to the routine.
    // Row 999 does not exist, so RemoveRow leaves the menu as it is and every call does the same.
    std::vector<std::pair<std::string, std::pair<std::function<void()>, std::function<void()>>>> calls;
    // A property without a setter just drops its pair, so callers cannot count on a fixed number
    // of results.
    if (value && value->hasSetter()) {
        const Setter set = routineAt<Setter>(value->setter);
        const int32_t param = value->param;
        calls.push_back({"setProperty Value (setter)",
                         {[button] { button->setProperty("Value", 0); }, [set, instance, param] { set(instance, param, 0); }}});
    }
    if (menuValue && menuValue->hasGetter()) {
        const Getter get = routineAt<Getter>(menuValue->getter);
        const int32_t param = menuValue->param;
        calls.push_back({"getProperty MenuValue (getter)",
                         {[button] { button->getProperty("MenuValue"); }, [get, instance, param] { get(instance, param); }}});
    }
    if (removeRow) {
        // Method always takes three argument words after the instance; those a routine does not
        // need are passed as 0.
        const Method remove = routineAt<Method>(removeRow->routine);
        calls.push_back({"callMethod RemoveRow(999)",
                         {[button] { button->callMethod("RemoveRow", {999}); }, [remove, instance] { remove(instance, 999, 0, 0); }}});
    }
    // Calls with work behind them: a caption the setter takes a reference on, a row's text
    // made as a host string and given back.
    const Word text = host.makeString("Caption");
    if (caption && caption->hasSetter()) {
        const Setter set = routineAt<Setter>(caption->setter);
        const int32_t param = caption->param;
        calls.push_back({"setProperty Caption (setter)", {[button, text] { button->setProperty("Caption", text); },
                                                          [set, instance, param, text] { set(instance, param, text); }}});
    }
    if (list) {
        const Method get = routineAt<Method>(list->routine);
        // The row gives List(0) something to return. It is added before any timing starts, so the
        // RemoveRow pair also runs with this row in the menu.
        button->callMethod("AddRow", {text});
        bkhost::Host* h = &host;
        // Both sides release the returned string, so repeated calls do not pile up strings and the
        // release weighs equally on each.
        calls.push_back({"callMethod List(0)", {[button, h] { h->release(button->callMethod("List", {0})); },
                                                [get, instance, h] { h->release(get(instance, 0, 0, 0)); }}});
    }
    for (const auto& call : calls) out.push_back({call.first, timePaired(call.second.first, call.second.second, options)});
    // The closures hold the button, its instance and `text`, so cleaning up has to wait until the
    // timing loop is over.
    host.destroy(button);
    host.release(text);
    return out;
}

}  // namespace bkbench
