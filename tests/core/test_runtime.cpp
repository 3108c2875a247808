// The frame runtime: phase order, creation and destruction timing, depths, scenes, quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime.hpp"

namespace vornisk {
namespace {

// Runs the global runtime a frame at a time and compares the callbacks its objects receive with an
// expected order. Probe objects append "name:phase" to this shared trace, and a test can hook a
// probe's step to create or destroy objects in the middle of a frame. The fixture resets the
// runtime around each test; tests that read the trace clear it just before the frame, so that
// setup leaves no entries.
std::vector<std::string> trace;

class Probe : public Object {
public:
    explicit Probe(std::string name) : name_(std::move(name)) {}
    const char* kind() const override { return "Probe"; }
    void on_create() override { trace.push_back(name_ + ":create"); }
    void begin_step() override { trace.push_back(name_ + ":begin"); }
    void step() override
    {
        trace.push_back(name_ + ":step");
        if (onStep) {
            // The hook is copied and the member emptied before the call: it fires once, and the
            // running closure stays alive even if it sets a new hook or destroys this probe.
            auto run = onStep;
            onStep = nullptr;
            run(*this);
        }
    }
    void end_step() override { trace.push_back(name_ + ":end"); }
    void draw() override { trace.push_back(name_ + ":draw"); }
    void draw_gui() override { trace.push_back(name_ + ":gui"); }
    void on_destroy() override { trace.push_back(name_ + ":destroy"); }
    void clean_up() override { trace.push_back(name_ + ":cleanup"); }
    void app_end() override { trace.push_back(name_ + ":appEnd"); }

    std::function<void(Probe&)> onStep;

private:
    std::string name_;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime().reset();
        // Cleared after the reset, so that entries from objects the reset removes are dropped too.
        trace.clear();
    }
    void TearDown() override { runtime().reset(); }
};

TEST_F(RuntimeTest, PhasesRunInOrderAndDrawsGoByDepthLowerInFront)
{
    runtime().create<Probe>(0, "near");
    runtime().create<Probe>(10, "far");
    trace.clear();
    runtime().run_frame();
    // The step phases follow creation order, while both draw phases go from depth 10 down to 0:
    // "near" is painted last and ends up in front.
    const std::vector<std::string> expected = {"near:begin", "far:begin", "near:step", "far:step",
                                               "near:end",   "far:end",   "far:draw",  "near:draw",
                                               "far:gui",    "near:gui"};
    EXPECT_EQ(trace, expected);
}

TEST_F(RuntimeTest, ObjectCreatedInAPhaseRunsCreationAtOnceAndJoinsFromTheNextPhase)
{
    auto& parent = runtime().create<Probe>(0, "parent");
    parent.onStep = [](Probe&) { runtime().create<Probe>(0, "child"); };
    trace.clear();
    runtime().run_frame();
    // The child has no begin or step entry, since the step phase was already under way when it was
    // created. At equal depth it draws after the older parent.
    const std::vector<std::string> expected = {"parent:begin", "parent:step", "child:create", "parent:end",
                                               "child:end",    "parent:draw", "child:draw",   "parent:gui",
                                               "child:gui"};
    EXPECT_EQ(trace, expected);
}

TEST_F(RuntimeTest, DestroyedObjectRunsDestroyThenCleanUpAndSkipsTheRestOfTheFrame)
{
    auto& killer = runtime().create<Probe>(0, "killer");
    auto& victim = runtime().create<Probe>(0, "victim");
    // Taken while the victim is alive, to show below that the handle turns false once its object
    // is destroyed.
    const Ref<Probe> handle(&victim);
    killer.onStep = [&victim](Probe&) { runtime().destroy(victim); };
    trace.clear();
    runtime().run_frame();
    // The killer is older and steps first, so the victim has a begin entry but no step.
    const std::vector<std::string> expected = {"killer:begin", "victim:begin", "killer:step",
                                               "victim:destroy", "victim:cleanup", "killer:end",
                                               "killer:draw",  "killer:gui"};
    EXPECT_EQ(trace, expected);
    EXPECT_FALSE(handle);
    EXPECT_EQ(runtime().count<Probe>(), 1);
}

TEST_F(RuntimeTest, SelfDestructionInsideAHandlerIsSafe)
{
    auto& self = runtime().create<Probe>(0, "self");
    self.onStep = [](Probe& me) { runtime().destroy(me); };
    runtime().run_frame();
    // The first frame destroys the object while its own step is still on the stack; the second
    // would reach any reference left in the runtime's lists.
    runtime().run_frame();
    EXPECT_EQ(runtime().count<Probe>(), 0);
}

TEST_F(RuntimeTest, SceneChangeIsAppliedAfterTheFrameAndCleansUpNonPersistentObjects)
{
    runtime().register_scene("a", [] { runtime().create<Probe>(0, "inA"); });
    runtime().register_scene("b", [] { runtime().create<Probe>(0, "inB"); });
    runtime().start_scene("a");
    auto& keeper = runtime().create<Probe>(0, "keeper");
    keeper.persistent = true;
    runtime().layer_create("Layer", 5);
    // This only requests the change: "inA" stays until run_frame has finished its phases.
    runtime().goto_scene("b");
    trace.clear();
    runtime().run_frame();
    EXPECT_EQ(runtime().scene(), "b");
    // The new scene's creation comes last, so the old scene was cleaned up before it.
    EXPECT_EQ(trace.back(), "inB:create");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "inA:cleanup"), trace.end());
    // Leaving a scene runs clean_up alone; on_destroy belongs to an explicit destroy.
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "inA:destroy"), trace.end());
    EXPECT_EQ(std::find(trace.begin(), trace.end(), "keeper:cleanup"), trace.end());
    EXPECT_FALSE(runtime().layer_exists("Layer"));
}

TEST_F(RuntimeTest, QuitRunsApplicationEndThenCleanUpAfterTheFrame)
{
    runtime().create<Probe>(0, "only");
    runtime().quit();
    trace.clear();
    runtime().run_frame();
    // A shorter trace would make the unsigned index below wrap around, so the test stops here.
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "only:appEnd");
    EXPECT_EQ(trace.back(), "only:cleanup");
    EXPECT_TRUE(runtime().finished());
}

TEST_F(RuntimeTest, LayersGiveTheirDepthToObjectsCreatedInThem)
{
    runtime().layer_create("MenuGameEnd", 100);
    auto& card = runtime().create_in_layer<Probe>("MenuGameEnd", "card");
    EXPECT_EQ(card.depth(), 100);
}

} // namespace
} // namespace vornisk
