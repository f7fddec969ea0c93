// The bounded randomized runs of ./dev test: plain sequences, sequences with each host routine
// withheld in turn and with all withheld, and sequences with allocation failures injected.
// Every case prints its seed; BK_STRESS_SEED fixes it, BK_STRESS_OPERATIONS sets the length of
// the plain sequences. A failure prints the shortest operation log that still fails.
#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "host/host.h"
#include "host/testing/target.h"
#include "tests/stress/generator.h"
#include "tests/stress/runner.h"

namespace {

using namespace bkstress;

// Operations of the plain sequences per target: the sanitizer build carries the main load
// (200,000 take about 35 s there with four workers); under Wine each operation costs real GDI work
// and there are no child processes to spread it over.
#if defined(BK_STRESS_BUILD_SANITIZED)
constexpr size_t plainOperations = 200000;
#else
constexpr size_t plainOperations = bkhost::testing::realGdi ? 20000 : 60000;
#endif
constexpr size_t withheldOperations = 2000;  // per withheld routine
constexpr size_t allocationFailureOperations = 6000;

uint64_t testSeed() {
    static const uint64_t seed = [] {
        const char* fixed = getenv("BK_STRESS_SEED");
        return fixed && *fixed ? strtoull(fixed, nullptr, 10) : seedFromClock();
    }();
    return seed;
}

size_t operationsFromEnvironment(size_t otherwise) {
    const char* count = getenv("BK_STRESS_OPERATIONS");
    return count && *count ? static_cast<size_t>(strtoull(count, nullptr, 10)) : otherwise;
}

// A case that fails spends at most this long shrinking its log, so a fault that fails many
// cases keeps the whole program well inside ctest's time limit.
constexpr double shrinkSeconds = 20;

void expectPasses(StressPlan plan) {
    plan.shrinkSeconds = shrinkSeconds;
    const StressResult result = runStress(plan);
    printf("[ stress   ] seed %llu%s: %zu operations in %zu runs, %.1f s\n", static_cast<unsigned long long>(plan.seed),
           describeOptions(plan.options).c_str(), result.operations, result.runs, result.seconds);
    fflush(stdout);
    if (result.report)
        ADD_FAILURE() << *result.report;
    else
        EXPECT_EQ(result.operations, plan.operations);
}

TEST(Stress, RandomizedHostSequences) {
    StressPlan plan;
    plan.seed = testSeed();
    plan.operations = operationsFromEnvironment(plainOperations);
    expectPasses(plan);
}

// The plain sequences reach code inside every kind of event: the handler of each event the
// classes raise (Action of two classes, Up, Down, MouseDown), the menu loop and a receiver's
// PerformAction, with setters, methods, enabling, records moved, events renumbered and pictures
// let go of right after being set among the operations run there.
TEST(Stress, SequencesRunCodeInsideEveryKindOfEvent) {
    const std::vector<Operation> ops = generateOperations(pluginCatalogue(), testSeed(), 20000);
    std::map<int, std::string> classOf;
    std::set<std::string> contexts, kinds;
    for (size_t i = 0; i < ops.size(); ++i) {
        const Operation& op = ops[i];
        if (op.kind == OpKind::place) classOf[static_cast<int>(i)] = op.name;
        if (op.kind == OpKind::setProperty && op.a == 2) kinds.insert("new picture let go of");
        if (op.inside.empty()) continue;
        const std::string& cls = classOf[op.target];
        if (op.kind == OpKind::setHandler) contexts.insert(cls + " " + op.name);
        if (op.kind == OpKind::mouseDown) contexts.insert(cls + " menu loop");
        if (op.kind == OpKind::mouseUp) contexts.insert(cls + " PerformAction");
        for (const Operation& inner : op.inside) {
            static const std::map<OpKind, const char*> names = {
                {OpKind::setProperty, "setter"},      {OpKind::callMethod, "method"},
                {OpKind::setEnabled, "enabling"},     {OpKind::setVisible, "showing"},
                {OpKind::moveRecord, "record moved"}, {OpKind::renumberEvents, "events renumbered"}};
            auto it = names.find(inner.kind);
            if (it != names.end()) kinds.insert(it->second);
            if (inner.kind == OpKind::setProperty && inner.a == 2) kinds.insert("new picture let go of");
            if (inner.target != op.target) kinds.insert("another control");
        }
    }
    for (const char* context :
         {"BevelButton Action", "DisclosureTriangle Action", "LittleArrows Up", "LittleArrows Down",
          "Placard MouseDown", "ImageWell MouseDown", "BevelButton menu loop", "BevelButton PerformAction"})
        EXPECT_TRUE(contexts.count(context)) << context;
    for (const char* kind : {"setter", "method", "enabling", "showing", "record moved", "events renumbered",
                             "new picture let go of", "another control"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST(Stress, AllocationFailuresInTurn) {
    StressPlan plan;
    plan.seed = testSeed() + 1;
    plan.operations = allocationFailureOperations;
    plan.options.injectAllocationFailures = true;
    expectPasses(plan);
}

// Each host routine withheld in turn, on a fresh Host with its own copy of the plug-in (the
// plug-in keeps found addresses for its life): nothing crashes, and the model's neutral results
// hold (no handler runs without GetEventInstance, controls act enabled without
// controlEnabledGetter, a new button has no caption without PluginDefaultControlCaption, ...).
class WithheldRoutine : public ::testing::TestWithParam<std::string> {};

TEST_P(WithheldRoutine, NeutralResultsAndNoCrash) {
    StressPlan plan;
    plan.seed = testSeed() + 2;
    plan.operations = withheldOperations;
    if (GetParam() == "all" || GetParam() == "allButRegistration") {
        for (const std::string& name : bkhost::Host::routineNames())
            if (GetParam() == "all" || name != "PluginRegisterControl") plan.options.withheld.insert(name);
    } else {
        plan.options.withheld.insert(GetParam());
    }
    expectPasses(plan);
}

std::vector<std::string> withheldCases() {
    std::vector<std::string> cases = bkhost::Host::routineNames();
    cases.push_back("allButRegistration");  // every class registers, and then the host answers nothing
    cases.push_back("all");
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachInTurn, WithheldRoutine, ::testing::ValuesIn(withheldCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
