/*
 * Pairs each call made through the emulated host with the same call made straight to the plug-in's
 * routine, and times the two against each other. The constructor places one bevel button, takes
 * the routine addresses from its class info and stores closures over the button, its instance and
 * one host string. measureHostCalls builds such a set, times its entries in order and lets the set
 * clean up when it returns. The closures share that one button, so each call must leave it fit for
 * the next.
 */
#include "bench/host_calls.h"

#include <functional>

namespace bkbench {
namespace {

using bkhost::Word;
#if defined(_WIN32)
// The direct calls go through raw pointers, so the calling convention has to be spelled out here.
#define BENCH_CDECL __attribute__((cdecl))
#else
#define BENCH_CDECL
#endif
using Getter = Word(BENCH_CDECL*)(Word, int32_t);
using Setter = void(BENCH_CDECL*)(Word, int32_t, Word);
using Method = Word(BENCH_CDECL*)(Word, Word, Word, Word);

// Goes through uintptr_t so that the integer has a pointer's width before it becomes a pointer.
// Nothing checks that Fn matches the routine; that is up to the caller.
template <typename Fn>
Fn routineAt(Word address) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(static_cast<uintptr_t>(address)));
}

}  // namespace

HostCallSet::HostCallSet(bkhost::Host& host) : host_(host) {
    button_ = host.place("BevelButton", 10, 20, 70, 42);
    // With no button, calls_ stays empty and text_ stays 0, so measureHostCalls returns no rows
    // and the destructor has nothing to give back.
    if (!button_) return;
    bkhost::Control* button = button_;
    const bkhost::ClassInfo info = button->classInfo();
    const bkhost::PropertyInfo* value = info.property("Value");
    const bkhost::PropertyInfo* menuValue = info.property("MenuValue");
    const bkhost::PropertyInfo* caption = info.property("Caption");
    const bkhost::MethodInfo* removeRow = info.method("RemoveRow");
    const bkhost::MethodInfo* list = info.method("List");
    const Word instance = button->instance();
    // Resolved once, as compiled BASIC code holds them; a call through one looks nothing up.
    valueRef_ = host.property("BevelButton", "Value");
    menuValueRef_ = host.property("BevelButton", "MenuValue");
    captionRef_ = host.property("BevelButton", "Caption");
    removeRowRef_ = host.method("BevelButton", "RemoveRow");
    listRef_ = host.method("BevelButton", "List");
    // These name the members, not locals: the closures below capture them by reference and run
    // long after the constructor has returned. They stay valid because the set can be neither
    // copied nor assigned.
    const bkhost::PropertyRef& valueRef = valueRef_;
    const bkhost::PropertyRef& menuValueRef = menuValueRef_;
    const bkhost::PropertyRef& captionRef = captionRef_;
    const bkhost::MethodRef& removeRowRef = removeRowRef_;
    const bkhost::MethodRef& listRef = listRef_;
    // Each call is timed by name and through its resolved reference, each against the same call
    // straight to the routine. Row 999 does not exist, so RemoveRow leaves the menu as it is and
    // every call does the same.
    using Call = std::function<void()>;
    // Each use adds two entries sharing a copy of the same direct call, so the five blocks below
    // give at most ten.
    const auto add = [this](const std::string& call, Call byName, Call resolved, const Call& direct) {
        calls_.push_back({call, std::move(byName), direct});
        calls_.push_back({call + ", resolved", std::move(resolved), direct});
    };
    // A property that is missing or has no setter is left out without a message, so the results
    // can have fewer rows.
    if (value && value->hasSetter()) {
        const Setter set = routineAt<Setter>(value->setter);
        const int32_t param = value->param;
        add("setProperty Value (setter)", [button] { button->setProperty("Value", 0); },
            [button, &valueRef] { button->setProperty(valueRef, 0); }, [set, instance, param] { set(instance, param, 0); });
    }
    if (menuValue && menuValue->hasGetter()) {
        const Getter get = routineAt<Getter>(menuValue->getter);
        const int32_t param = menuValue->param;
        add("getProperty MenuValue (getter)", [button] { button->getProperty("MenuValue"); },
            [button, &menuValueRef] { button->getProperty(menuValueRef); }, [get, instance, param] { get(instance, param); });
    }
    if (removeRow) {
        // Method has three argument slots after the instance; those a call does not use are passed
        // as 0.
        const Method remove = routineAt<Method>(removeRow->routine);
        add("callMethod RemoveRow(999)", [button] { button->callMethod("RemoveRow", {999}); },
            [button, &removeRowRef] { button->callMethod(removeRowRef, {999}); },
            [remove, instance] { remove(instance, 999, 0, 0); });
    }
    // Calls with work behind them: a caption the setter takes a reference on, a row's text
    // made as a host string and given back.
    text_ = host.makeString("Caption");
    // The closures copy only the handle. The string behind it is kept by the set's own reference
    // until the destructor.
    const Word text = text_;
    if (caption && caption->hasSetter()) {
        const Setter set = routineAt<Setter>(caption->setter);
        const int32_t param = caption->param;
        add("setProperty Caption (setter)", [button, text] { button->setProperty("Caption", text); },
            [button, text, &captionRef] { button->setProperty(captionRef, text); },
            [set, instance, param, text] { set(instance, param, text); });
    }
    if (list) {
        const Method get = routineAt<Method>(list->routine);
        // Gives List(0) a row to read. It runs once, outside the timed calls, and row 999 is still
        // absent afterwards.
        button->callMethod("AddRow", {text});
        bkhost::Host* h = &host;
        // Both sides release the returned string, so that cost is in each timing and repeated
        // calls do not pile up strings.
        add("callMethod List(0)", [button, h] { h->release(button->callMethod("List", {0})); },
            [button, h, &listRef] { h->release(button->callMethod(listRef, {0})); },
            [get, instance, h] { h->release(get(instance, 0, 0, 0)); });
    }
}

// The button goes first, as it may still show the caption; only then is the set's own reference on
// the text given back.
HostCallSet::~HostCallSet() {
    if (button_) host_.destroy(button_);
    if (text_) host_.release(text_);
}

std::vector<HostCallCost> measureHostCalls(bkhost::Host& host, const TimingOptions& options) {
    std::vector<HostCallCost> out;
    const HostCallSet set(host);
    for (const HostCall& c : set.calls()) out.push_back({c.call, timePaired(c.throughHost, c.direct, options)});
    return out;
}

}  // namespace bkbench
