// Test fixtures: a scripted machine with graphics started, and the same with the built data set
// opened from its folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include "data/datafiles.h"
#include "data/state.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        resetMouseServices();
        setHost(&host);
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
    }
    void TearDown() override {
        // A screen that ended before its script did leaves events unplayed, and the looks
        // at the screen among them never happened.
        if (!scriptMayOutlastTheScreen) {
            EXPECT_TRUE(host.scriptDone()) << "the script did not run to its end";
        }
        closegraph();
        setQuitHandler(nullptr);
        setHost(nullptr);
    }

    ScriptedHost host;
    // For a test whose script holds more than the screen needs (probes that run until
    // something happened).
    bool scriptMayOutlastTheScreen = false;
};

// The data files built into HANVELO_DATA_DIR, opened as the program opens them.
class DataSetTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_EQ(::chdir(HANVELO_DATA_DIR), 0) << "no data folder " << HANVELO_DATA_DIR;
        ASSERT_TRUE(openDataFiles()) << host.consoleText();
    }
    void TearDown() override {
        closeDataFiles();
        ScreenTest::TearDown();
    }
};
