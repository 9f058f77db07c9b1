// The real program on the real data set: 1 and F1 on the title screen open the introduction,
// 2 and F2 the technical notes, and each leads back to the title screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/state.h"
#include "info/pages_support.h"
#include "input/mouse.h"
#include "shell/program.h"
#include "support/sealed_program.h"

using namespace pages_test;

namespace {

TEST(MainLoopTest, KeysOneTwoF1AndF2OpenTheInformationPages) {
    resetProgramState();
    resetMouseServices();
    ScriptedHost host;
    setHost(&host);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(writeSealedProgram((folder.path() / "program").string(), error)) << error;
    ASSERT_EQ(::chdir(HANVELO_DATA_DIR), 0);

    struct Visit {
        const char* name;
        bool extended;
        int key;
        bool introduction;
    };
    const Visit visits[] = {
        {"1", false, '1', true},
        {"F1", true, 59, true},
        {"2", false, '2', false},
        {"F2", true, 60, false},
    };
    std::vector<std::string> seen;
    uint64_t t = 500;
    for (const Visit& v : visits) {
        host.at(t);
        if (v.extended) {
            host.extendedKey(v.key);
        } else {
            host.key(v.key);
        }
        host.at(t + 500).call([&seen, v] {
            const Frame f = snapshot();
            const bool introduction = framedAt(f, 125, 390);
            const bool notes = pixelAt(f, 290, 300) == LIGHTGRAY;
            if (introduction == v.introduction && notes != v.introduction) seen.push_back(v.name);
        });
        // Esc leaves the introduction; the notes take four inputs.
        for (int i = 0; i < (v.introduction ? 1 : 4); ++i) host.at(t + 600 + 100 * i).key(27);
        t += 3000;
    }
    host.at(t).key(27);

    std::string program = "hanvelo";
    std::string silent = "N";
    char* argv[] = {program.data(), silent.data(), nullptr};
    EXPECT_EQ(runProgram(2, argv, programScreens(), (folder.path() / "program").string()), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "F1", "2", "F2"}));
    EXPECT_TRUE(host.scriptDone());
    setQuitHandler(nullptr);
    setHost(nullptr);
}

}  // namespace
