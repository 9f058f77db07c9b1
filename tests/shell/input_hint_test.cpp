// The real program on the real data set tells its host what it reads from the keyboard on
// each screen (the input hint a host without a keyboard offers keys for): the title's keys,
// the introduction's pages, the lesson number as a line of digits, Esc in the menu, the
// reading as a line of text and any key after a right answer, and nothing once it has ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/state.h"
#include "input/mouse.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"
#include "shell/program.h"
#include "support/sealed_program.h"
#include "support/temp_data.h"

namespace {

// The first reading of the first character, as typed: without its tone mark.
std::string firstReading() {
    std::FILE* f = std::fopen("TESSAVIR.DAT", "rb");
    char field[25] = {};
    const bool read = f != nullptr && std::fread(field, 1, sizeof field, f) == sizeof field;
    if (f != nullptr) std::fclose(f);
    if (!read) return {};
    std::string reading(field, strnlen(field, sizeof field));
    reading = reading.substr(0, reading.find(' '));
    if (!reading.empty() && std::string("v-/\\").find(reading.back()) != std::string::npos)
        reading.pop_back();
    return reading;
}

TEST(InputHintTest, EachScreenSaysWhatItReadsFromTheKeyboard) {
    resetProgramState();
    resetMouseServices();
    ScriptedHost host;
    setHost(&host);
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(writeSealedProgram((folder.path() / "program").string(), error)) << error;
    ASSERT_EQ(::chdir(HANVELO_DATA_DIR), 0);
    const std::string reading = firstReading();
    ASSERT_FALSE(reading.empty());
    // The button of the Mandarin pronunciation, in the menu's row 7 (its box's middle).
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int buttonX = textwidth("4") + 20, buttonY = (textheight("4") + 12) * 7 + 10;
    closegraph();

    std::vector<InputWait> atLooks;  // the hint in force at each look, in order
    auto look = [&] { host.call([&] { atLooks.push_back(host.inputWait()); }); };
    host.at(500).key('1');  // the introduction
    host.after(500);
    look();
    host.key(27).after(800);  // back to the title
    look();
    host.key(13).after(500);  // the lesson number
    look();
    host.type("1").key(13).after(800);  // the exercise menu
    look();
    host.click(buttonX, buttonY).after(1500);  // the pronunciation exercise
    look();
    host.type("xq").key(13).after(1800);  // wrong: asked again
    look();
    host.type(reading).key(13).after(800);  // right: any key goes on
    look();
    host.key(27).after(800);  // the menu again
    look();
    host.key(27).after(500);  // the lesson number
    look();
    host.key(27).after(500);  // the title
    look();
    host.key(27);  // the end

    std::string program = "hanvelo";
    std::string silent = "N";
    char* argv[] = {program.data(), silent.data(), nullptr};
    EXPECT_EQ(runProgram(2, argv, programScreens(), (folder.path() / "program").string()), 0);
    EXPECT_TRUE(host.scriptDone());
    using W = InputWait;
    EXPECT_EQ(atLooks,
              (std::vector<W>{W::NextOrEscape, W::TitleKeys, W::Number, W::Escape, W::Text, W::Text,
                              W::NextOrEscape, W::Escape, W::Number, W::TitleKeys}));
    EXPECT_EQ(host.inputWait(), W::Pointer);

    // The prompts name the screens; the lesson number's names the range.
    std::vector<std::string> prompts;
    for (const InputHintEvent& e : host.inputHints()) prompts.push_back(cp437::toUtf8(e.prompt));
    auto said = [&](const std::string& start) {
        for (const std::string& p : prompts)
            if (p.rfind(start, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(said("Titelbild: 1 Einführung, 2 Hinweise"));
    const auto records = std::filesystem::file_size("TESSAVIR.DAT") / 140;
    const std::string lessons = std::to_string((records + 14) / 15);
    EXPECT_TRUE(said("Wahl der Lektion: Zahl von 1 bis " + lessons + " eingeben"));
    EXPECT_TRUE(said("Lektion 1: Übung wählen"));
    EXPECT_TRUE(said("Aussprache: Pinyin des Ideogramms eingeben"));
    // A hint is given when it changes, not again and again while a screen polls.
    EXPECT_LT(host.inputHints().size(), 40u);
    setQuitHandler(nullptr);
    setHost(nullptr);
}

}  // namespace
