// Test fixtures: a scripted machine with graphics started, and the same with the built data set
// opened from its folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include "data/datafiles.h"
#include "data/state.h"
#include "input/mouse.h"
#include "platform/graphics.h"
#include "platform/scripted_host.h"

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
        closegraph();
        setQuitHandler(nullptr);
        setHost(nullptr);
    }

    ScriptedHost host;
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
