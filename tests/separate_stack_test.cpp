// A host whose BASIC runtime runs code on a stack of its own (fibers, cooperative threads): one
// stepper's press runs on one stack, and a second stepper's press, which destroys the first
// from its Up handler, runs on the other. Calls still come one at a time, but the order of their
// frames' addresses says nothing about which call is the outer one. Natively the second stack
// is a ucontext over a heap block; under Wine a fiber, whose stack lies above the thread's.
// Each row runs the scenario one way round, so on either target one row has the outer press on
// the higher stack and the other row on the lower.
#include <stdint.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <ucontext.h>
#endif

#include "host/testing/host_testing.h"

namespace {

using namespace bkhost;
using namespace bkhost::testing;

// A stack of its own for part of a test, entered and left like a coroutine: enter() runs the
// body there, or resumes it, until the body calls leave() or ends.
class SideStack {
public:
    explicit SideStack(std::function<void()> body) : body_(std::move(body)) {
#if defined(_WIN32)
        // Every row converts the thread and converts it back, so it is no fiber yet; should the
        // conversion fail, ready() says so.
        threadFiber_ = ConvertThreadToFiber(nullptr);
        converted_ = threadFiber_ != nullptr;
        fiber_ = CreateFiber(stackBytes, &SideStack::fiberMain, this);
#else
        stack_.resize(stackBytes);
        getcontext(&side_);
        side_.uc_stack.ss_sp = stack_.data();
        side_.uc_stack.ss_size = stack_.size();
        side_.uc_link = &thread_;  // where the body's end goes: the last enter()
        // A 32-bit target: the pointer passes as makecontext's one int argument.
        makecontext(&side_, reinterpret_cast<void (*)()>(&SideStack::contextMain), 1,
                    static_cast<int>(reinterpret_cast<intptr_t>(this)));
#endif
    }
    ~SideStack() {
#if defined(_WIN32)
        if (fiber_) DeleteFiber(fiber_);
        if (converted_) ConvertFiberToThread();
#endif
    }
    SideStack(const SideStack&) = delete;
    SideStack& operator=(const SideStack&) = delete;

    bool ready() const {
#if defined(_WIN32)
        return threadFiber_ != nullptr && fiber_ != nullptr;
#else
        return true;
#endif
    }
    bool finished() const { return finished_; }

    // Called on the thread's stack.
    void enter() {
#if defined(_WIN32)
        SwitchToFiber(fiber_);
#else
        swapcontext(&thread_, &side_);
#endif
    }
    // Called by the body, on the side stack.
    void leave() {
#if defined(_WIN32)
        SwitchToFiber(threadFiber_);
#else
        swapcontext(&side_, &thread_);
#endif
    }

    // The address of a local of the caller's frame, to show the two stacks apart.
    static uintptr_t here() {
        volatile char mark = 0;
        return reinterpret_cast<uintptr_t>(&mark);
    }

private:
    static constexpr size_t stackBytes = 256 * 1024;

    void runBody() {
        body_();
        finished_ = true;
    }
#if defined(_WIN32)
    static void WINAPI fiberMain(void* self) {
        static_cast<SideStack*>(self)->runBody();
        SwitchToFiber(static_cast<SideStack*>(self)->threadFiber_);  // a fiber must not return
    }
    void* threadFiber_ = nullptr;
    void* fiber_ = nullptr;
    bool converted_ = false;
#else
    static void contextMain(int self) { reinterpret_cast<SideStack*>(static_cast<intptr_t>(self))->runBody(); }
    std::vector<char> stack_;
    ucontext_t thread_ = {}, side_ = {};
#endif
    std::function<void()> body_;
    bool finished_ = false;
};

enum class OwnStack {
    outerPress,  // the outer press runs on the side stack; its Up handler goes back to the thread's
    innerPress,  // the outer press runs on the thread's stack; its Up handler runs the inner press on the side stack
};

struct Row {
    const char* name;
    OwnStack ownStack;
};

const Row rows[] = {
    {"OuterPressOnASecondStack", OwnStack::outerPress},
    {"InnerPressOnASecondStack", OwnStack::innerPress},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

constexpr int32_t pressedPartOffset = 4, drawnPartOffset = 8;
constexpr int upperPart = 1;

class PressOnASecondStack : public HostTest, public ::testing::WithParamInterface<Row> {};

TEST_P(PressOnASecondStack, TheOuterStepperDestroyedFromTheOtherStackAnswersFalse) {
    // Two origins, left != top, so neither press lands on the other's box.
    Control* outer = host->place("LittleArrows", 20, 10, 33, 33);
    Control* inner = host->place("LittleArrows", 70, 40, 83, 63);
    size_t destroyedAt = SIZE_MAX;
    inner->setHandler("Up", {0, [&] {
                                 host->destroy(outer);
                                 destroyedAt = host->log().size();
                             }});

    bool outerAnswer = true, innerAnswer = false;
    uintptr_t outerFrame = 0, innerFrame = 0;
    if (GetParam().ownStack == OwnStack::outerPress) {
        SideStack side([&] { outerAnswer = outer->mouseDown(24, 13); });
        ASSERT_TRUE(side.ready());
        outer->setHandler("Up", {0, [&] {
                                     outerFrame = SideStack::here();
                                     side.leave();
                                 }});
        side.enter();  // the outer press, up to its Up handler
        innerFrame = SideStack::here();
        innerAnswer = inner->mouseDown(74, 43);
        side.enter();  // the Up handler returns into the outer press
        ASSERT_TRUE(side.finished());
    } else {
        SideStack side([&] {
            innerFrame = SideStack::here();
            innerAnswer = inner->mouseDown(74, 43);
        });
        ASSERT_TRUE(side.ready());
        outer->setHandler("Up", {0, [&] {
                                     outerFrame = SideStack::here();
                                     side.enter();
                                 }});
        outerAnswer = outer->mouseDown(24, 13);
        ASSERT_TRUE(side.finished());
    }

    ASSERT_TRUE(outer->destroyed()) << "the inner press never ran its Up handler";
    const intptr_t apart = static_cast<intptr_t>(outerFrame - innerFrame);
    EXPECT_GT(apart > 0 ? apart : -apart, 64 * 1024) << "the two presses ran on one stack";
    EXPECT_FALSE(outerAnswer) << "the stepper destroyed inside its own Up answers false";
    EXPECT_TRUE(innerAnswer);
    EXPECT_EQ(inner->readInt32(pressedPartOffset), upperPart);
    EXPECT_EQ(inner->readInt32(drawnPartOffset), upperPart);
    // Pressed, pen A paints the upper half's left edge in the shadow colour.
    EXPECT_EQ(inner->pixel(71, 41), sysColour(COLOR_BTNSHADOW));
    for (size_t i = destroyedAt; i < host->log().size(); ++i)
        EXPECT_EQ(host->log()[i].args.find(outer->label()), std::string::npos) << host->log()[i].text();
    EXPECT_TRUE(noProblems(*host));
}

INSTANTIATE_TEST_SUITE_P(Stacks, PressOnASecondStack, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
