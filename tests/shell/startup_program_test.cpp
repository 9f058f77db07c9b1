// The program as it ships: the real screens on the built data set, through the scripted host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/state.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"
#include "shell/program.h"
#include "support/sealed_program.h"
#include "support/temp_data.h"

namespace {
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        resetMouseServices();
        setHost(&host);
        std::string error;
        ASSERT_TRUE(writeSealedProgram(programFile, error)) << error;
        std::filesystem::current_path(HANVELO_DATA_DIR);
    }
    void TearDown() override {
        closegraph();
        setQuitHandler(nullptr);
        setHost(nullptr);
    }

    int run(const char* argument = nullptr) {
        std::vector<char*> argv{const_cast<char*>("hanvelo")};
        if (argument != nullptr) argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        return runProgram(static_cast<int>(argv.size()) - 1, argv.data(), programScreens(),
                          programFile);
    }

    ScriptedHost host;
    TempFolder folder;
    const std::string programFile = (folder.path() / "program").string();
};
}  // namespace

TEST_F(ProgramTest, VisitsEachScreenFromTheTitleAndLeavesWithEsc) {
    // The screen at moments when the title, the introduction, the notes and the lesson prompt
    // should stand on it.
    std::vector<std::vector<uint8_t>> shots;
    for (int t : {4000, 8000, 16000, 30000}) {
        host.at(t).call([&] { shots.emplace_back(frameBuffer(), frameBuffer() + 640 * 480); });
    }
    host.at(5000).key('1');          // introduction
    host.at(10000).key(27);          // back to the title
    host.at(15000).extendedKey(60);  // F2: technical notes, four pages, each ended by any key
    for (int page = 0; page < 4; ++page) host.at(17000 + 2000 * page).key(27);
    host.at(28000).key(13);  // lesson menu: its prompt
    host.at(33000).key(27);
    host.at(38000).key(27);  // leave
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(host.scriptDone());
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_NE(shots[1], shots[0]) << "no introduction";
    EXPECT_NE(shots[2], shots[0]) << "no technical notes";
    EXPECT_NE(shots[2], shots[1]);
    EXPECT_NE(shots[3], shots[0]) << "no lesson prompt";
    EXPECT_FALSE(host.displayOpen());
    EXPECT_EQ(host.mickeyRatio(), (ScriptedHost::Point{8, 16}));
    EXPECT_EQ(host.consoleText(), "");
}

TEST_F(ProgramTest, ArgumentNKeepsTheTitleSilentButItsChime) {
    // Without music the title sounds only its success chimes: 523, 880 and 1024 Hz.
    host.at(20000).key(27);
    ASSERT_EQ(run("n"), 0);
    ASSERT_FALSE(host.speakerLog().empty());
    for (const ToneEvent& e : host.speakerLog()) {
        EXPECT_TRUE(e.hz == 0 || e.hz == 523 || e.hz == 880 || e.hz == 1024)
            << e.hz << " Hz at " << e.timeMs() << " ms";
    }

    ScriptedHost withMusic;
    setHost(&withMusic);
    withMusic.at(20000).key(27);
    ASSERT_EQ(run(), 0);
    bool tune = false;
    for (const ToneEvent& e : withMusic.speakerLog()) {
        tune = tune || (e.hz != 0 && e.hz != 523 && e.hz != 880 && e.hz != 1024);
    }
    EXPECT_TRUE(tune) << "no start-up tune played";
}
