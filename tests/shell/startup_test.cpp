// Start-up, main loop and shutdown through the scripted host, with stand-in screens: every
// failing start-up step with its message and exit code, the key table of the main loop, the
// shutdown and the "N" argument.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/graphics.h"
#include "platform/integrity.h"
#include "platform/scripted_host.h"
#include "shell/program.h"
#include "support/temp_data.h"

namespace {
// What the stand-in screens and the host saw, in order.
std::vector<std::string> journal;
std::vector<KeyCode> titleKeys;  // the keys the stand-in title screen returns, one a pass

KeyCode standInTitle(bool musicOn) {
    journal.push_back(musicOn ? "title" : "title silent");
    if (titleKeys.empty()) return kKeyEsc;
    const KeyCode key = titleKeys.front();
    titleKeys.erase(titleKeys.begin());
    return key;
}
void standInIntroduction() {
    journal.push_back("introduction");
}
void standInTechnicalNotes() {
    journal.push_back("technical notes");
}
void standInLessonMenu() {
    journal.push_back("lesson menu");
}

const Screens kStandIns{standInTitle, standInIntroduction, standInTechnicalNotes,
                        standInLessonMenu};

// Records the display, console and speed-ratio calls among the screens' entries.
struct JournalHost : ScriptedHost {
    bool openDisplay(std::string& reason) override {
        journal.push_back("open display");
        return ScriptedHost::openDisplay(reason);
    }
    void closeDisplay() override {
        if (displayOpen()) journal.push_back("close display");
        ScriptedHost::closeDisplay();
    }
    void consoleWrite(std::string_view text) override {
        journal.push_back("console");
        ScriptedHost::consoleWrite(text);
    }
    void mouseRatio(int h, int v) override {
        journal.push_back("ratio " + std::to_string(h) + " " + std::to_string(v));
        ScriptedHost::mouseRatio(h, v);
    }
};

const char* const kDamaged =
    "Program file is damaged or has been altered. Please reinstall HANVELO.\n"
    "Press any key to halt:";

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        titleKeys.clear();
        resetProgramState();
        resetMouseServices();
        setHost(&host);
        folder.write("program", std::vector<uint8_t>(5000, 0x42));
        std::string error;
        ASSERT_TRUE(appendTrailer(programFile(), error)) << error;
        for (const char* name : {"TESSAVIR.DAT", "TESSAVIR.CHR", "TESSAVIR.SIM"}) {
            folder.write(name, strokeFileBytes(2));
        }
    }
    void TearDown() override {
        closeDataFiles();
        closegraph();
        setQuitHandler(nullptr);
        setHost(nullptr);
    }

    std::string programFile() const { return (folder.path() / "program").string(); }

    int run(std::vector<std::string> args = {}, const Screens& screens = kStandIns) {
        std::vector<char*> argv{const_cast<char*>("hanvelo")};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        journal.clear();
        return runProgram(static_cast<int>(argv.size()) - 1, argv.data(), screens, programFile());
    }

    JournalHost host;
    TempFolder folder;
};
}  // namespace

TEST_F(StartupTest, EscOnTheTitleScreenShutsDownInOrder) {
    titleKeys = {kKeyEsc};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "title",
                                                 "close display", "ratio 8 16"}));
    EXPECT_EQ(host.consoleText(), "");
    EXPECT_EQ(characterFileLength(), 0) << "the character file is still open";
    EXPECT_EQ(readRecord(0), 0);
    EXPECT_EQ(quitHandler(), nullptr);
}

TEST_F(StartupTest, MainLoopRunsTheScreenOfEachKey) {
    titleKeys = {49, kKeyF1, 50, kKeyF2, kKeyEnter, 'x', 1072, 0, 51, kKeyEsc, 49};
    EXPECT_EQ(run(), 0);
    // 1 and F1, 2 and F2, Enter, then x, Up, 0 and 3 that mean nothing, and Esc.
    const std::vector<std::string> expected{
        "open display", "ratio 8 8",   "title",           "introduction", "title",
        "introduction", "title",       "technical notes", "title",        "technical notes",
        "title",        "lesson menu", "title",           "title",        "title",
        "title",        "title",       "close display",   "ratio 8 16"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(titleKeys, std::vector<KeyCode>{49});  // nothing after Esc
}

TEST_F(StartupTest, ScreensNotThereYetDoNothing) {
    titleKeys = {49, 50, kKeyEnter, kKeyEsc};
    EXPECT_EQ(run({}, Screens{standInTitle, nullptr, nullptr, nullptr}), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "title", "title",
                                                 "title", "title", "close display", "ratio 8 16"}));
}

TEST_F(StartupTest, WithoutATitleScreenTheProgramEndsAsAfterEsc) {
    EXPECT_EQ(run({}, Screens{}), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "close display",
                                                 "ratio 8 16"}));
}

TEST_F(StartupTest, FirstArgumentNSilencesTheTitleMusic) {
    struct Case {
        std::vector<std::string> args;
        bool musicOn;
    };
    const Case cases[] = {
        {{}, true},          {{"N"}, false}, {{"n"}, false}, {{"N", "x", "y"}, false},
        {{"n", "N"}, false}, {{"x"}, true},  {{"NO"}, true}, {{"x", "N"}, true},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const std::string& a : c.args) args += "'" + a + "' ";
        SCOPED_TRACE("arguments " + args);
        titleKeys = {kKeyEnter, kKeyEsc};
        EXPECT_EQ(run(c.args), 0);
        const char* title = c.musicOn ? "title" : "title silent";
        EXPECT_EQ(journal,
                  (std::vector<std::string>{"open display", "ratio 8 8", title, "lesson menu",
                                            title, "close display", "ratio 8 16"}));
    }
}

TEST_F(StartupTest, DamagedProgramFileHaltsBeforeAnythingElse) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: no such file
        int changedByte = -1;
    };
    const std::vector<uint8_t> intact(5000, 0x42);
    folder.write("copy", intact);
    std::string error;
    ASSERT_TRUE(appendTrailer((folder.path() / "copy").string(), error));
    std::vector<uint8_t> cut(std::filesystem::file_size(folder.path() / "copy") - 1);
    {
        std::ifstream in(folder.path() / "copy", std::ios::binary);
        in.read(reinterpret_cast<char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    }
    const Case cases[] = {
        {"no trailer", intact},
        {"one byte of the program changed", {}, 100},
        {"one byte of the sum changed", {}, 5000 + static_cast<int>(kTrailerSize) - 1},
        {"last byte of the trailer cut off", cut},
        {"empty file", std::vector<uint8_t>{}},
        {"no such file", {}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalHost h;
        setHost(&h);
        if (c.changedByte == -2) {
            std::filesystem::remove(programFile());
        } else if (c.changedByte >= 0) {
            std::filesystem::copy_file(folder.path() / "copy", programFile(),
                                       std::filesystem::copy_options::overwrite_existing);
            std::FILE* f = std::fopen(programFile().c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            std::fseek(f, c.changedByte, SEEK_SET);
            const int old = std::fgetc(f);
            std::fseek(f, c.changedByte, SEEK_SET);
            std::fputc(old ^ 0x01, f);
            std::fclose(f);
        } else {
            folder.write("program", c.bytes);
        }
        titleKeys = {kKeyEsc};
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(h.consoleText(), kDamaged);
        EXPECT_EQ(h.consoleKeyWaits(), 1);
        EXPECT_EQ(journal, std::vector<std::string>{"console"});
    }
}

TEST_F(StartupTest, GraphicsErrorIsReportedInTextModeWithTheReason) {
    host.setDisplayFailure("no display available");
    EXPECT_EQ(run(), 1);
    const std::string text = host.consoleText();
    const std::string prefix = "Graphics error: ";
    const std::string suffix = "\nPress any key to halt:";
    ASSERT_GT(text.size(), prefix.size() + suffix.size()) << text;
    EXPECT_EQ(text.substr(0, prefix.size()), prefix) << text;
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << text;
    EXPECT_NE(text.find("no display available"), std::string::npos) << text;
    EXPECT_EQ(host.consoleKeyWaits(), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "console"}));
}

TEST_F(StartupTest, MouseFailuresEndWithExitCode1) {
    {
        host.setMouseDriverPresent(false);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(host.consoleText().substr(0, 29), "\nMOUSE DRIVER NOT DETECTED!\n\n");
        EXPECT_EQ(host.consoleKeyWaits(), 1);
        EXPECT_EQ(journal, (std::vector<std::string>{"open display", "console", "close display"}));
    }
    JournalHost oneButton;
    setHost(&oneButton);
    oneButton.setMouseButtons(1);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(oneButton.consoleText(), "Program requires two-button mouse");
    EXPECT_EQ(oneButton.consoleKeyWaits(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "console", "close display"}));
}

TEST_F(StartupTest, MissingDataFileEndsWithItsMessage) {
    struct Case {
        std::vector<std::string> remove;
        std::vector<std::string> add;
        const char* message;
    };
    const Case cases[] = {
        {{"TESSAVIR.DAT"}, {}, "Error: Missing file TESSAVIR.DAT"},
        {{"TESSAVIR.CHR"}, {}, "Error: Missing file TESSAVIR.CHR"},
        {{"TESSAVIR.CHR"}, {"KORMALE!.SIM"}, "Error: Missing file TESSAVIR.CHR"},
        {{"TESSAVIR.SIM"}, {}, "Error: Missing file TESSAVIR.SIM"},
        {{"TESSAVIR.SIM"}, {"KORMALE!.CHR"}, "Error: Missing file TESSAVIR.SIM"},
        {{"TESSAVIR.CHR", "TESSAVIR.SIM"}, {"KORMALE!.CHR", "KORMALE!.SIM"}, nullptr},
    };
    for (const Case& c : cases) {
        TempFolder files;
        for (const char* name : {"TESSAVIR.DAT", "TESSAVIR.CHR", "TESSAVIR.SIM"}) {
            files.write(name, strokeFileBytes(1));
        }
        for (const std::string& name : c.remove) std::filesystem::remove(files.path() / name);
        for (const std::string& name : c.add) files.write(name, strokeFileBytes(1));
        SCOPED_TRACE(c.message != nullptr ? c.message : "fallback names");
        JournalHost h;
        setHost(&h);
        titleKeys = {kKeyEsc};
        if (c.message == nullptr) {
            EXPECT_EQ(run(), 0);
            EXPECT_EQ(h.consoleText(), "");
            continue;
        }
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(h.consoleText(), c.message);
        EXPECT_EQ(h.consoleKeyWaits(), 0);
        EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "close display",
                                                     "console"}));
    }
}

TEST_F(StartupTest, TuneCounterIsDrawnFromTheSeededGenerator) {
    host.setTimeOfDay(43210);
    titleKeys = {kKeyEsc};
    ASSERT_EQ(run(), 0);
    const int16_t drawn = tuneCounter;
    seedRandomWith(43210);
    EXPECT_EQ(drawn, randomBelow(1000));
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 1000);
}

TEST_F(StartupTest, ChosenScriptAndSensitivityOutliveTheLessonMenu) {
    // A lesson menu that changes the settings, as the learner would there.
    static constexpr auto menu = [] {
        journal.push_back("lesson menu");
        simplifiedMode = 1;
        mouseSensitivity = 9;
        setMouseSensitivity(mouseSensitivity);
    };
    titleKeys = {kKeyEnter, 'x', kKeyEsc};
    EXPECT_EQ(run({}, Screens{standInTitle, nullptr, nullptr, +menu}), 0);
    EXPECT_EQ(simplifiedMode, 1);
    EXPECT_EQ(mouseSensitivity, 9);
}

TEST_F(StartupTest, ClosingTheWindowShutsDownFromInsideAScreen) {
    static constexpr auto waitingTitle = [](bool) -> KeyCode {
        journal.push_back("title");
        return readKeyCode();
    };
    host.at(3000).closeWindow();
    EXPECT_THROW(run({}, Screens{+waitingTitle, nullptr, nullptr, nullptr}), WindowClosed);
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "title",
                                                 "close display", "ratio 8 16"}));
    EXPECT_EQ(characterFileLength(), 0);
}
