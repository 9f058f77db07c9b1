// Start-up, main loop and shutdown through the scripted host, with stand-in screens: every
// failing start-up step with its message and exit code, the key table of the main loop, the
// shutdown and the "N" argument.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_check.h"
#include "data/datafiles.h"
#include "data/state.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"
#include "platform/integrity.h"
#include "shell/program.h"
#include "support/sealed_program.h"
#include "support/temp_data.h"

namespace {
// What the stand-in screens and the host saw, in order.
std::vector<std::string> journal;
std::vector<KeyCode> titleKeys;  // the keys the stand-in title screen returns, one a pass

// The entry goes in before the key is chosen, so the pass that ends the loop is journalled as
// well. An empty queue answers Esc, which ends a main loop that would otherwise ask for keys
// forever. Keys not consumed stay in titleKeys, where a test can look at them.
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
    // Journalled before the base class tries to open, so an attempt that fails leaves its entry
    // too.
    bool openDisplay(std::string& reason) override {
        journal.push_back("open display");
        return ScriptedHost::openDisplay(reason);
    }
    void closeDisplay() override {
        // The state is asked before the base call closes the display. A close without an open
        // display leaves no entry, which is why the journal of a failed open shows no "close
        // display".
        if (displayOpen()) journal.push_back("close display");
        ScriptedHost::closeDisplay();
    }
    void consoleWrite(std::string_view text) override {
        // One entry a call and without the text, which the tests compare through consoleText(). A
        // test that lists a single "console" therefore also demands that the whole message comes
        // in one write.
        journal.push_back("console");
        ScriptedHost::consoleWrite(text);
    }
    void mouseRatio(int h, int v) override {
        journal.push_back("ratio " + std::to_string(h) + " " + std::to_string(v));
        ScriptedHost::mouseRatio(h, v);
    }
};

// A stroke with a two-point path inside the grid, as the start-up check wants every stroke.
StrokeRecord wholeStroke(int tag) {
    StrokeRecord s = taggedStroke(tag);
    // The remainder keeps the first x between 0 and 59 whatever the tag: stroke 1060 starts at
    // 1060 % 60 = 40.
    s.pathX[0] = static_cast<uint8_t>(tag % 60);
    // 63 is the last column and row of the 64 x 64 grid. The damage cases below go one further, to
    // 64, and expect a refusal.
    s.pathX[1] = 63;
    s.pathY[1] = 63;
    return s;
}

// Record k is built from tag k and lies at byte k * kStrokeRecordSize, so an index in editStroke
// is also the number of the stroke.
std::vector<uint8_t> wholeStrokeFile(int count) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count) * kStrokeRecordSize);
    for (int k = 0; k < count; ++k) {
        encodeStrokeRecord(wholeStroke(k), bytes.data() + k * kStrokeRecordSize);
    }
    return bytes;
}

// A data set the start-up accepts: ten lessons, 150 characters
// of 2 strokes (the simplified form of each from the simplified file's 2 strokes), and a
// traditional stroke file long enough for the records the title and the introduction read (up
// to record 1060).
struct DataSet {
    std::vector<uint8_t> characters, traditional, simplified;
};
// Records are counted from 0, so the last one needed, 1060, takes a file of 1061. The characters
// of the set use just 0 to 299; a file cut to 1000 records still holds all of theirs and fails on
// the fixed screens' strokes alone.
constexpr int kTraditionalRecords = 1061;

DataSet wholeDataSet() {
    std::vector<CharacterRecord> records;
    for (int i = 0; i < 150; ++i) {
        // Character i owns the traditional records 2i and 2i + 1, the last character 298 and 299.
        // The simplified offset is 0 for all 150, so they share the two records of the simplified
        // file. Damage to one stroke thus concerns one character in the traditional file but all
        // of them in the simplified one.
        CharacterRecord r = makeRecord("ren\\ *yi-", 2, i * 2 * kStrokeRecordSize, 2, 0);
        std::strcpy(r.cantonese, "yahn\\");
        std::strcpy(r.meanings, "Mensch");
        records.push_back(r);
    }
    return {characterFileBytes(records), wholeStrokeFile(kTraditionalRecords), wholeStrokeFile(2)};
}

void writeDataSet(const DataSet& set) {
    // Whatever an earlier case left under these names has to go first: a stream opened on a link
    // would write to its target, on a FIFO it would wait for a reader, and on a folder it would
    // fail. The names are relative, so everything happens in the current directory. The KORMALE!
    // fallback files are not touched here.
    std::filesystem::remove_all("TESSAVIR.DAT");
    std::filesystem::remove_all("TESSAVIR.CHR");
    std::filesystem::remove_all("TESSAVIR.SIM");
    // Each stream is a temporary that is flushed and closed at the end of its statement, so the
    // files are complete on disk before a test starts the program.
    std::ofstream("TESSAVIR.DAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(set.characters.data()),
               static_cast<std::streamsize>(set.characters.size()));
    std::ofstream("TESSAVIR.CHR", std::ios::binary)
        .write(reinterpret_cast<const char*>(set.traditional.data()),
               static_cast<std::streamsize>(set.traditional.size()));
    std::ofstream("TESSAVIR.SIM", std::ios::binary)
        .write(reinterpret_cast<const char*>(set.simplified.data()),
               static_cast<std::streamsize>(set.simplified.size()));
}

// Changes record index of the character file bytes through its decoded form.
void editRecord(DataSet& set, int index, void (*edit)(CharacterRecord&)) {
    // The pointer goes straight into the set, so the edited record replaces the old one in place
    // and the file keeps its length. The index is not checked and must name an existing record.
    // The edit is a plain function pointer, so a lambda passed here cannot capture anything.
    uint8_t* bytes = set.characters.data() + index * kCharacterRecordSize;
    CharacterRecord r;
    decodeCharacterRecord(bytes, r);
    edit(r);
    encodeCharacterRecord(r, bytes);
}

// Takes one stroke file instead of the whole set, so that it serves both the traditional and the
// simplified strokes. As in editRecord, the index must lie inside the file.
void editStroke(std::vector<uint8_t>& file, int index, void (*edit)(StrokeRecord&)) {
    uint8_t* bytes = file.data() + index * kStrokeRecordSize;
    StrokeRecord s;
    decodeStrokeRecord(bytes, s);
    edit(s);
    encodeStrokeRecord(s, bytes);
}

const char* const kDamaged =
    "Program file is damaged or has been altered. Please reinstall HANVELO.\n"
    "Press any key to halt:";

// Gives every test a sealed program file, a whole data set and a fresh host, so that an unchanged
// run() starts successfully and a test needs to spoil just the one thing it is about.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The journal, the key queue, the program state and the mouse services are globals that
        // outlive a test, so they are put back before each one.
        journal.clear();
        titleKeys.clear();
        resetProgramState();
        resetMouseServices();
        setHost(&host);
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body. Without a sealed program
        // every start would halt at the integrity check and the tests would fail for the wrong
        // reason.
        ASSERT_TRUE(writeSealedProgram(programFile(), error)) << error;
        writeDataSet(wholeDataSet());
    }
    void TearDown() override {
        // A test that stops halfway may leave files open, the display up or a quit handler
        // installed. These too are shared by the whole process and would reach the next test.
        closeDataFiles();
        closegraph();
        setQuitHandler(nullptr);
        setHost(nullptr);
    }

    std::string programFile() const { return (folder.path() / "program").string(); }

    // Starts the program as main would and returns its exit code. Set titleKeys before the call:
    // the journal is cleared here, the key queue is not.
    int run(std::vector<std::string> args = {}, const Screens& screens = kStandIns) {
        std::vector<char*> argv{const_cast<char*>("hanvelo")};
        // The pointers refer to the strings in args, which is taken by value and so lives until
        // runProgram has returned.
        for (std::string& a : args) argv.push_back(a.data());
        // argv ends with a null pointer that argc does not count, hence the - 1 below: {"N"} gives
        // three entries and argc 2.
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
    // The mouse ratio is set to 8 8 once the display is open and goes to 8 16 after it has closed.
    // Failed starts further down end without that last entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "title",
                                                 "close display", "ratio 8 16"}));
    EXPECT_EQ(host.consoleText(), "");
    // A length of 0 and an empty read are how the data file functions show that no file is open.
    EXPECT_EQ(characterFileLength(), 0) << "the character file is still open";
    EXPECT_EQ(readRecord(0), 0);
    EXPECT_EQ(quitHandler(), nullptr);
}

TEST_F(StartupTest, MainLoopRunsTheScreenOfEachKey) {
    // Ten keys up to and including Esc make ten title passes, so "title" stands ten times below. A
    // key with a screen puts that screen's entry between two titles, a key without one leads
    // straight to the next title. The 49 after Esc must stay in the queue.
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

TEST_F(StartupTest, FirstArgumentNSilencesTheTitleMusic) {
    struct Case {
        std::vector<std::string> args;
        bool musicOn;
    };
    // The argument has to be the whole word, in either case, so "NO" changes nothing. It counts in
    // first place alone: {"x", "N"} keeps the music, while arguments after a leading "N" do no
    // harm.
    const Case cases[] = {
        {{}, true},          {{"N"}, false}, {{"n"}, false}, {{"N", "x", "y"}, false},
        {{"n", "N"}, false}, {{"x"}, true},  {{"NO"}, true}, {{"x", "N"}, true},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const std::string& a : c.args) args += "'" + a + "' ";
        SCOPED_TRACE("arguments " + args);
        // Enter brings a second title pass after the lesson menu, which shows that the setting
        // holds beyond the first one.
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
        std::vector<uint8_t> bytes;
        bool exists = true;
    };
    const std::vector<uint8_t> sealed = readBytes(programFile());
    // The offsets are looked up in the sealed file itself, so the flipped bytes hit the code and
    // the sum however the test program was linked.
    const uint64_t code = sectionOffset(sealed, ".text");
    // The marker at the start of the section is skipped, so that sum points at the sum itself and
    // sum + 3 is its fourth byte.
    const uint64_t sum = sectionOffset(sealed, kSumSection) + kSumMarkerSize;
    ASSERT_GT(code, 0u);
    // A section offset of 0 would leave sum equal to kSumMarkerSize, so this asks of the sum
    // section what the line above asks of the code.
    ASSERT_GT(sum, kSumMarkerSize);
    // Works on a copy, so each case differs from the sealed file in one byte. Flipping a bit
    // changes that byte whatever its value, which writing a constant would not guarantee.
    auto changed = [&](uint64_t at) {
        std::vector<uint8_t> bytes = sealed;
        bytes[at] ^= 0x01;
        return bytes;
    };
    // The last two cases have the same empty bytes; the flag in the last one makes the loop delete
    // the file instead of writing an empty one.
    const Case cases[] = {
        {"not a program", std::vector<uint8_t>(5000, 0x42)},
        {"one byte of the code changed", changed(code + 100)},
        {"one byte of the sum changed", changed(sum + 3)},
        {"cut off in the middle", {sealed.begin(), sealed.begin() + sealed.size() / 2}},
        {"empty file", {}},
        {"no such file", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so that text and key waits of the case before do not count.
        JournalHost h;
        setHost(&h);
        if (c.exists) {
            writeBytes(programFile(), c.bytes);
        } else {
            std::filesystem::remove(programFile());
        }
        titleKeys = {kKeyEsc};
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(h.consoleText(), kDamaged);
        EXPECT_EQ(h.consoleKeyWaits(), 1);
        // The console entry stands alone: the check comes before the display is opened, and
        // neither mouse nor title screen is reached.
        EXPECT_EQ(journal, std::vector<std::string>{"console"});
    }
}

TEST_F(StartupTest, GraphicsErrorIsReportedInTextModeWithTheReason) {
    host.setDisplayFailure("no display available");
    EXPECT_EQ(run(), 1);
    const std::string text = host.consoleText();
    const std::string prefix = "Graphics error: ";
    const std::string suffix = "\nPress any key to halt:";
    // Guards the subtraction below: with a text shorter than the suffix the unsigned difference
    // would wrap round and substr would throw. It also demands at least one character of reason
    // between prefix and suffix.
    ASSERT_GT(text.size(), prefix.size() + suffix.size()) << text;
    EXPECT_EQ(text.substr(0, prefix.size()), prefix) << text;
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << text;
    EXPECT_NE(text.find("no display available"), std::string::npos) << text;
    EXPECT_EQ(host.consoleKeyWaits(), 1);
    // The display never opened, so there is nothing to close and the message follows the attempt
    // directly.
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "console"}));
}

TEST_F(StartupTest, MouseFailuresEndWithExitCode1) {
    {
        host.setMouseDriverPresent(false);
        EXPECT_EQ(run(), 1);
        // The 29 characters are the line break, the 26 of the message and the two line breaks
        // after it. Any text that follows is left open.
        EXPECT_EQ(host.consoleText().substr(0, 29), "\nMOUSE DRIVER NOT DETECTED!\n\n");
        EXPECT_EQ(host.consoleKeyWaits(), 1);
        // Here the message is written before the display closes, the other way round from the data
        // file errors. No ratio entry appears, as the start ends before the ratio is set.
        EXPECT_EQ(journal, (std::vector<std::string>{"open display", "console", "close display"}));
    }
    JournalHost oneButton;
    setHost(&oneButton);
    oneButton.setMouseButtons(1);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(oneButton.consoleText(), "Program requires two-button mouse");
    // Unlike the missing driver, this message does not wait for a key.
    EXPECT_EQ(oneButton.consoleKeyWaits(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "console", "close display"}));
}

TEST_F(StartupTest, MissingDataFileEndsWithItsMessage) {
    struct Case {
        // The files in remove are deleted from a whole set, then those in add are written. A null
        // message means that the program must start.
        std::vector<std::string> remove;
        std::vector<std::string> add;
        const char* message;
    };
    // A fallback stands in for the file with its own extension and for no other: KORMALE!.SIM does
    // not help when the .CHR is missing. The message gives the first name even though both were
    // tried.
    const Case cases[] = {
        {{"TESSAVIR.DAT"}, {}, "Error: Missing file TESSAVIR.DAT"},
        {{"TESSAVIR.CHR"}, {}, "Error: Missing file TESSAVIR.CHR"},
        {{"TESSAVIR.CHR"}, {"KORMALE!.SIM"}, "Error: Missing file TESSAVIR.CHR"},
        {{"TESSAVIR.SIM"}, {}, "Error: Missing file TESSAVIR.SIM"},
        {{"TESSAVIR.SIM"}, {"KORMALE!.CHR"}, "Error: Missing file TESSAVIR.SIM"},
        {{"TESSAVIR.CHR", "TESSAVIR.SIM"}, {"KORMALE!.CHR", "KORMALE!.SIM"}, nullptr},
    };
    const DataSet whole = wholeDataSet();
    for (const Case& c : cases) {
        // A folder for each case, because writeDataSet leaves the KORMALE! files alone and those
        // of one case would otherwise rescue the next. writeDataSet uses relative names and the
        // removal files.path(), so the case depends on the new folder being the current directory.
        TempFolder files;
        writeDataSet(whole);
        for (const std::string& name : c.remove) std::filesystem::remove(files.path() / name);
        for (const std::string& name : c.add) {
            files.write(name, name.ends_with(".CHR") ? whole.traditional : whole.simplified);
        }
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
        // The display is closed before the message is written. The ratio entry shows that the
        // mouse was already set up when the files were opened.
        EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "close display",
                                                     "console"}));
    }
}

TEST_F(StartupTest, DamagedDataFileEndsWithItsMessage) {
    using Edit = void (*)(DataSet&);
    // Each damage starts from a whole set and should break one rule, so that the expected message
    // can be put down to that rule. The file named is the one at fault: the character file for a
    // value that is wrong in itself, a stroke file for one that does not fit its strokes.
    struct Case {
        const char* name;
        Edit damage;
        const char* message;  // nullptr: the set is whole and the program starts
    };
    const Case cases[] = {
        {"whole", [](DataSet&) {}, nullptr},
        {"empty character file", [](DataSet& d) { d.characters.clear(); },
         "Error: Damaged file TESSAVIR.DAT"},
        {"character file cut in the middle of a record",
         [](DataSet& d) { d.characters.resize(d.characters.size() - 70); },
         "Error: Damaged file TESSAVIR.DAT"},
        // The menu offers the lessons the file holds: any whole number of records will do.
        {"character file ending after five whole lessons",
         [](DataSet& d) { d.characters.resize(75 * kCharacterRecordSize); }, nullptr},
        {"a single record", [](DataSet& d) { d.characters.resize(kCharacterRecordSize); }, nullptr},
        {"a lesson more, begun with two records",
         [](DataSet& d) {
             // Copied out first, because insert must not be given a range of the very vector it is
             // changing.
             const std::vector<uint8_t> two(d.characters.begin(),
                                            d.characters.begin() + 2 * kCharacterRecordSize);
             d.characters.insert(d.characters.end(), two.begin(), two.end());
         },
         nullptr},
        {"a byte more than whole records", [](DataSet& d) { d.characters.push_back(0); },
         "Error: Damaged file TESSAVIR.DAT"},
        {"empty traditional stroke file", [](DataSet& d) { d.traditional.clear(); },
         "Error: Damaged file TESSAVIR.CHR"},
        {"stroke file cut in the middle of a record",
         [](DataSet& d) { d.traditional.resize(d.traditional.size() - 100); },
         "Error: Damaged file TESSAVIR.CHR"},
        {"simplified file a byte longer", [](DataSet& d) { d.simplified.push_back(0xFF); },
         "Error: Damaged file TESSAVIR.SIM"},
        {"stroke file ending before the title's records",
         [](DataSet& d) { d.traditional.resize(1000 * kStrokeRecordSize); },
         "Error: Damaged file TESSAVIR.CHR"},
        {"empty simplified file that records point into", [](DataSet& d) { d.simplified.clear(); },
         "Error: Damaged file TESSAVIR.SIM"},
        {"traditional strokes past the end of their file",
         [](DataSet& d) {
             editRecord(d, 14, [](CharacterRecord& r) {
                 // The offset itself is valid, as record 1060 exists, but the character has two
                 // strokes and the second would be record 1061, one past the end.
                 r.traditionalStrokeOffset = (kTraditionalRecords - 1) * kStrokeRecordSize;
             });
         },
         "Error: Damaged file TESSAVIR.CHR"},
        {"simplified offset far past the end",
         [](DataSet& d) {
             editRecord(d, 3, [](CharacterRecord& r) {
                 // A multiple of the record size and not negative, so the length of the simplified
                 // file is what it fails on.
                 r.simplifiedStrokeOffset = 1000000 * kStrokeRecordSize;
             });
         },
         "Error: Damaged file TESSAVIR.SIM"},
        {"negative stroke offset",
         [](DataSet& d) {
             editRecord(d, 0, [](CharacterRecord& r) { r.traditionalStrokeOffset = -592; });
         },
         "Error: Damaged file TESSAVIR.DAT"},
        {"stroke offset between two records",
         [](DataSet& d) {
             // Positive and well inside the file, so the refusal comes from the offset not being a
             // multiple of the record size.
             editRecord(d, 0, [](CharacterRecord& r) { r.traditionalStrokeOffset = 296; });
         },
         "Error: Damaged file TESSAVIR.DAT"},
        {"stroke count above 28",
         [](DataSet& d) {
             // Character 5 starts at stroke record 10, so 29 strokes would end at record 38, far
             // inside the file. Nothing but the limit on the count can refuse it.
             editRecord(d, 5, [](CharacterRecord& r) { r.traditionalStrokeCount = 29; });
         },
         "Error: Damaged file TESSAVIR.DAT"},
        {"cleared record (count -1)",
         [](DataSet& d) { editRecord(d, 7, [](CharacterRecord& r) { clearRecord(r); }); },
         "Error: Damaged file TESSAVIR.DAT"},
        {"negative simplified count",
         [](DataSet& d) {
             editRecord(d, 7, [](CharacterRecord& r) { r.simplifiedStrokeCount = -3; });
         },
         "Error: Damaged file TESSAVIR.DAT"},
        {"no simplified form, offset -1",
         [](DataSet& d) {
             editRecord(d, 7, [](CharacterRecord& r) {
                 // With a count of 0 the offset is not looked at, so -1 is accepted here though a
                 // negative offset is refused for a character that has strokes.
                 r.simplifiedStrokeCount = 0;
                 r.simplifiedStrokeOffset = -1;
             });
         },
         nullptr},
        {"no traditional strokes",
         [](DataSet& d) {
             editRecord(d, 7, [](CharacterRecord& r) {
                 r.traditionalStrokeCount = 0;
                 r.traditionalStrokeOffset = -1;
                 // The simplified count of 0 is allowed, as the case above shows, so the refusal
                 // comes from the missing traditional strokes.
                 r.simplifiedStrokeCount = 0;
             });
         },
         "Error: Damaged file TESSAVIR.DAT"},
        {"zeroed character file",
         [](DataSet& d) { std::fill(d.characters.begin(), d.characters.end(), 0); },
         "Error: Damaged file TESSAVIR.DAT"},
        {"a stroke that paints no cell",
         [](DataSet& d) {
             // The path stays whole, so the empty bitmap is the one thing wrong. Record 3 is the
             // second stroke of character 1.
             editStroke(d.traditional, 3, [](StrokeRecord& s) {
                 std::memset(s.strokeBitmap, 0, sizeof s.strokeBitmap);
             });
         },
         "Error: Damaged file TESSAVIR.CHR"},
        {"a path point outside the grid",
         [](DataSet& d) {
             editStroke(d.traditional, 21, [](StrokeRecord& s) { s.pathY[1] = 64; });
         },
         "Error: Damaged file TESSAVIR.CHR"},
        {"a path of one point",
         [](DataSet& d) {
             // 0x80 in x ends the path, here after its first point. Record 1 is the last of the
             // simplified file, so the check has to go through to the end.
             editStroke(d.simplified, 1, [](StrokeRecord& s) { s.pathX[1] = 0x80; });
         },
         "Error: Damaged file TESSAVIR.SIM"},
        {"a title stroke without a path",
         [](DataSet& d) {
             // No character of the set points beyond record 299. This stroke is looked at because
             // the title screen uses it, as record 736 in the next case is because of the
             // introduction.
             editStroke(d.traditional, 1058, [](StrokeRecord& s) { clearStrokeRecord(s); });
         },
         "Error: Damaged file TESSAVIR.CHR"},
        {"an introduction stroke with its path off the grid (record 736, the dot)",
         [](DataSet& d) {
             editStroke(d.traditional, 736, [](StrokeRecord& s) { s.pathX[0] = 100; });
         },
         "Error: Damaged file TESSAVIR.CHR"},
        {"a stroke nobody points at may be anything",
         [](DataSet& d) {
             // Record 400 lies beyond the characters' 0 to 299 and is not one that the title or
             // the introduction uses, so its contents are not checked.
             editStroke(d.traditional, 400, [](StrokeRecord& s) { clearStrokeRecord(s); });
         },
         nullptr},
        {"stroke file of 0xFF bytes",
         [](DataSet& d) { std::fill(d.traditional.begin(), d.traditional.end(), 0xFF); },
         "Error: Damaged file TESSAVIR.CHR"},
        {"zeroed stroke file",
         [](DataSet& d) { std::fill(d.simplified.begin(), d.simplified.end(), 0); },
         "Error: Damaged file TESSAVIR.SIM"},
        {"a reading without its end",
         [](DataSet& d) {
             editRecord(d, 9, [](CharacterRecord& r) {
                 std::memset(r.cantonese, 'a', sizeof r.cantonese);
             });
         },
         "Error: Damaged file TESSAVIR.DAT"},
        {"a reading of 24 letters is whole",
         [](DataSet& d) {
             editRecord(d, 9, [](CharacterRecord& r) {
                 // The last byte is left alone, since the closing NUL has to stand there. The case
                 // before fills that byte too and is refused.
                 std::memset(r.mandarin, 'a', sizeof r.mandarin - 1);
             });
         },
         nullptr},
        {"meanings running to the end of their field",
         [](DataSet& d) {
             editRecord(
                 d, 2, [](CharacterRecord& r) { std::memset(r.meanings, 'x', sizeof r.meanings); });
         },
         "Error: Damaged file TESSAVIR.DAT"},
        {"last meaning's NUL in the last byte, no empty text after it",
         [](DataSet& d) {
             editRecord(d, 2, [](CharacterRecord& r) {
                 std::memset(r.meanings, 'x', sizeof r.meanings);
                 // Meanings stand one after another, each closed by a NUL, and an empty text ends
                 // the list. Here the first takes bytes 0 to 39 and the second 41 to 78. The NUL
                 // in byte 79 closes the second, and no byte is left for the empty text.
                 r.meanings[40] = 0;
                 r.meanings[79] = 0;
             });
         },
         "Error: Damaged file TESSAVIR.DAT"},
        {"nine meanings filling 78 bytes are whole",
         [](DataSet& d) {
             editRecord(d, 2, [](CharacterRecord& r) {
                 std::memset(r.meanings, 0, sizeof r.meanings);
                 // Nine texts of seven letters with their NULs fill bytes 0 to 71. The five z take
                 // 72 to 76 and their NUL 77, which makes 78 bytes. Byte 78 is then the empty text
                 // that ends the list, inside the field of 80.
                 for (int k = 0; k < 9; ++k) std::memset(r.meanings + k * 8, 'a' + k, 7);
                 std::memset(r.meanings + 72, 'z', 5);
             });
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSet set = wholeDataSet();
        c.damage(set);
        writeDataSet(set);
        JournalHost h;
        setHost(&h);
        titleKeys = {kKeyEsc};
        if (c.message == nullptr) {
            EXPECT_EQ(run(), 0);
            EXPECT_EQ(h.consoleText(), "");
            // Entry 2 follows "open display" and "ratio 8 8". at() throws if the start stopped
            // earlier, where [] would read past the end.
            EXPECT_EQ(journal.at(2), "title");
            continue;
        }
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(h.consoleText(), c.message);
        EXPECT_EQ(h.consoleKeyWaits(), 0);
        EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "close display",
                                                     "console"}));
        EXPECT_EQ(characterFileLength(), 0) << "the data files are still open";
    }
}

TEST_F(StartupTest, DataFileThatIsNoRegularFileCountsAsMissing) {
    struct Case {
        const char* name;
        const char* file;
        void (*make)(const char* file);
        const char* message;
    };
    // What stands under the name must be examined before it is opened: opening a FIFO for reading
    // waits until a writer comes, so a start that simply opened it would hang the test, and
    // /dev/zero can be read without end.
    const Case cases[] = {
        {"folder", "TESSAVIR.DAT", [](const char* f) { std::filesystem::create_directory(f); },
         "Error: Missing file TESSAVIR.DAT"},
        {"FIFO without a writer", "TESSAVIR.CHR",
         [](const char* f) { ASSERT_EQ(::mkfifo(f, 0644), 0); },
         "Error: Missing file TESSAVIR.CHR"},
        {"FIFO", "TESSAVIR.DAT", [](const char* f) { ASSERT_EQ(::mkfifo(f, 0644), 0); },
         "Error: Missing file TESSAVIR.DAT"},
        {"device", "TESSAVIR.SIM",
         [](const char* f) { std::filesystem::create_symlink("/dev/zero", f); },
         "Error: Missing file TESSAVIR.SIM"},
        {"link to nowhere", "TESSAVIR.SIM",
         [](const char* f) { std::filesystem::create_symlink("nowhere", f); },
         "Error: Missing file TESSAVIR.SIM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeDataSet(wholeDataSet());
        // The name has to be free, because mkfifo and create_symlink fail on an existing one.
        std::filesystem::remove(c.file);
        c.make(c.file);
        JournalHost h;
        setHost(&h);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(h.consoleText(), c.message);
        EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "close display",
                                                     "console"}));
    }

    // A folder in place of the first name does not hide the fallback.
    setHost(&host);
    writeDataSet(wholeDataSet());
    // The strokes are moved to the fallback name and a folder takes the first name. The start has
    // to pass over the folder and open the fallback.
    std::filesystem::rename("TESSAVIR.CHR", "KORMALE!.CHR");
    std::filesystem::create_directory("TESSAVIR.CHR");
    titleKeys = {kKeyEsc};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(host.consoleText(), "");
}

TEST_F(StartupTest, DataFileThatCannotBeReadSaysWhy) {
    struct Case {
        const char* name;
        const char* file;
        bool asRoot;  // root reads a file whatever its permissions say
        void (*make)(const char* file);
        const char* message;
    };
    const Case cases[] = {
        {"links in a loop", "TESSAVIR.CHR", true,
         [](const char* f) {
             // The two links point at each other, so resolving either never arrives at a file and
             // the system gives up with the error quoted in the message.
             std::filesystem::create_symlink("loop-b", f);
             std::filesystem::create_symlink(f, "loop-b");
         },
         "Error: Cannot read file TESSAVIR.CHR: Too many levels of symbolic links"},
        {"no read permission", "TESSAVIR.DAT", false,
         [](const char* f) {
             writeDataSet(wholeDataSet());
             std::filesystem::permissions(f, std::filesystem::perms::none);
         },
         "Error: Cannot read file TESSAVIR.DAT: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For root the file would open in spite of its permissions and the program would start, so
        // the case is left out.
        if (!c.asRoot && ::geteuid() == 0) continue;
        writeDataSet(wholeDataSet());
        // The links need the name free, while the permission case needs the file to be there.
        if (c.asRoot) std::filesystem::remove(c.file);
        c.make(c.file);
        JournalHost h;
        setHost(&h);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(h.consoleText(), c.message);
        EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "close display",
                                                     "console"}));
        // writeDataSet does not know this name, so the loop's second link is removed here. When
        // the case made none, remove just returns false.
        std::filesystem::remove("loop-b");
        if (!c.asRoot) std::filesystem::permissions(c.file, std::filesystem::perms::owner_all);
    }

    // An unreadable first name falls back as a missing one does; the fallback then serves.
    setHost(&host);
    writeDataSet(wholeDataSet());
    std::filesystem::rename("TESSAVIR.SIM", "KORMALE!.SIM");
    // A link to itself is the shortest loop. Without a fallback this error would be reported; with
    // KORMALE!.SIM in place the program starts.
    std::filesystem::create_symlink("TESSAVIR.SIM", "TESSAVIR.SIM");
    titleKeys = {kKeyEsc};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(host.consoleText(), "");
}

TEST_F(StartupTest, BuiltDataSetPassesTheCheck) {
    std::filesystem::current_path(HANVELO_DATA_DIR);
    ASSERT_TRUE(openDataFiles());
    // The check is called directly before the start, because its result gives the reason, while
    // the message on the console names just the file.
    const DataCheckResult result = checkDataFiles(fixedStrokeRuns());
    EXPECT_EQ(result.outcome, DataCheck::Whole) << result.file << ": " << result.reason;
    titleKeys = {kKeyEsc};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(host.consoleText(), "");
}

TEST_F(StartupTest, TuneCounterIsDrawnFromTheSeededGenerator) {
    host.setTimeOfDay(43210);
    titleKeys = {kKeyEsc};
    ASSERT_EQ(run(), 0);
    const int16_t drawn = tuneCounter;
    // Seeding again with the same time of day and drawing once must repeat the value. This holds
    // as long as the start-up seeds from the clock and makes the tune counter its first draw; a
    // draw put before it would break the test.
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
    // The 'x' adds a title pass between the menu and Esc, so the values must survive the main loop
    // as well as the shutdown.
    titleKeys = {kKeyEnter, 'x', kKeyEsc};
    EXPECT_EQ(run({}, Screens{standInTitle, standInIntroduction, standInTechnicalNotes, +menu}), 0);
    EXPECT_EQ(simplifiedMode, 1);
    EXPECT_EQ(mouseSensitivity, 9);
}

TEST_F(StartupTest, ClosingTheWindowShutsDownFromInsideAScreen) {
    // Waits in readKeyCode for a key that is never scripted, so the closing of the window at 3000
    // ms is what ends the wait, in the middle of a screen.
    static constexpr auto waitingTitle = [](bool) -> KeyCode {
        journal.push_back("title");
        return readKeyCode();
    };
    host.at(3000).closeWindow();
    EXPECT_THROW(run({}, Screens{+waitingTitle, standInIntroduction, standInTechnicalNotes,
                                 standInLessonMenu}),
                 WindowClosed);
    // The same entries as after Esc: although WindowClosed leaves run() as an exception, the
    // display is closed, the ratio is put back and the data files are closed.
    EXPECT_EQ(journal, (std::vector<std::string>{"open display", "ratio 8 8", "title",
                                                 "close display", "ratio 8 16"}));
    EXPECT_EQ(characterFileLength(), 0);
}
