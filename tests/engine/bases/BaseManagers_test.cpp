// The managers' base classes answer every operation a concrete manager must provide with
// the operation's name followed by " não implantado".
#include "engine/managers/assetmanager/base/BaseAssetManager.h"
#include "engine/managers/inputmanager/base/BaseInputManager.h"
#include "engine/managers/rendermanager/base/BaseRenderManager.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

// Only the error text decides a case, so the wording counts as part of each base class's
// behaviour. It need not match the method called: getNumChildrenFromLevel must answer with
// getNumChildrenFromLayer, and scheduleEvent with its bare name.
TEST(BaseManagers, UnimplementedOperationsNameThemselves) {
    BaseRenderManager render;
    BaseInputManager input;
    BaseAssetManager assets;
    // One row of the table: the text doubles as the expected value and as the label of a failure.
    struct Case {
        const char* message;
        std::function<void()> call;
    };
    // The lambdas hold the three managers by reference, so the managers must outlive the loop.
    // Arguments such as nullptr, 32 and "X" are fillers, since the call is expected to raise
    // whatever it is given.
    const Case cases[] = {
        {"getStage não implantado", [&] { render.getStage(); }},
        {"getStageWidth não implantado", [&] { render.getStageWidth(); }},
        {"getStageHeight não implantado", [&] { render.getStageHeight(); }},
        {"addView não implantado", [&] { render.addView(nullptr); }},
        {"removeView não implantado", [&] { render.removeView(nullptr); }},
        {"hasView não implantado", [&] { render.hasView(nullptr); }},
        {"getNumChildrenFromLayer não implantado",
         [&] { render.getNumChildrenFromLevel(nullptr); }},
        {"getWorldCanvas não implantado", [&] { render.getWorldCanvas(); }},
        {"getWindowCanvas não implantado", [&] { render.getWindowCanvas(); }},
        {"getHudCanvas não implantado", [&] { render.getHudCanvas(); }},
        {"getLogCanvas não implantado", [&] { render.getLogCanvas(); }},
        {"getExternalCanvas não implantado", [&] { render.getExternalCanvas(); }},
        {"getTransitionCanvas não implantado", [&] { render.getTransitionCanvas(); }},
        {"cursorCanvas não implantado", [&] { render.getCursorCanvas(); }},
        {"addTarget não implantado", [&] { input.addTarget(nullptr); }},
        {"removeTarget não implantado", [&] { input.removeTarget(nullptr); }},
        {"hasTarget não implantado", [&] { input.hasTarget(nullptr); }},
        {"getKeyPressed não implantado", [&] { input.getKeyPressed(32); }},
        {"keyIsPressed não implantado", [&] { input.keyIsPressed(32); }},
        {"getPointer não implantado", [&] { input.getPointer(); }},
        {"getCurrentPointers não implantado", [&] { input.getCurrentPointers(); }},
        {"scheduleEvent", [&] { input.scheduleEvent(nullptr, nullptr); }},
        {"reset não implantado", [&] { input.reset(); }},
        {"addLibrary não implantado", [&] { assets.addLibraryName("assets/x"); }},
        {"loadLibraries não implantado", [&] { assets.loadLibraries(); }},
        {"getAssetByClassName não implantado", [&] { assets.getAssetByClassName("X"); }},
        {"getAssetById não implantado", [&] { assets.getAssetById("1", "assets/x"); }},
        {"printLibraries não implantado", [&] { assets.printLibraries(); }},
    };
    // Each call has its own try block and the failures are non-fatal, so one wrong row does not
    // hide the rows after it. An exception of another type is not caught here and would end the
    // test early.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const platform::Error& e) {
            // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
            // addresses.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // The base asset manager's soft operations answer without raising.
    EXPECT_FALSE(assets.loadAll());
    EXPECT_FALSE(assets.getFileContent("x").has_value());
    EXPECT_EQ(assets.progress(), nullptr);
    // The render manager's reset is quiet, unlike the input manager's reset in the table, which
    // must raise.
    EXPECT_NO_THROW(render.reset());
}
