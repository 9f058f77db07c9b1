// The builder itself: the same bytes on every run, and a clear stop on bad input that leaves no
// data file behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>

#include "dataset_support.h"

namespace fs = std::filesystem;
using namespace dataset;

namespace {

// The tests run the builder as a separate program through the shell and judge it by its exit code,
// its stderr and the files it writes. Each test gets a fresh folder under /tmp, which holds the
// edited inputs, the outputs and the logs and is removed afterwards. Inputs are real tables
// changed by firstLessons and replaceLine, so a case differs from good input only where it means
// to. Builds run side by side in threads, so each needs its own output path. checkFailedRun judges
// the runs that must fail.
class BuilderRun : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/hanvelo_chardata_XXXXXX";
        // mkdtemp writes the unique name over the six X's, so the pattern must be a writable array
        // and not a pointer to a literal. dir is set only once the folder exists.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the builder into `out`; returns its exit code, stderr in `errors`.
    int build(const std::string& lessons, const std::string& pins, const fs::path& out,
              std::string* errors = nullptr) {
        // The log lies beside the output folder, not in it: for out "a" it is "a.log". The shell
        // opens it before the builder starts, so the parent of out must exist already, but out
        // itself need not.
        const fs::path log = out.string() + ".log";
        // Single quotes keep a path with spaces in one piece; a path put between them must not
        // hold a single quote itself.
        const std::string command = "'" + builderPath() + "' --lessons '" + lessons + "' --pins '" +
                                    pins + "' --strokes '" + strokeDataDir() + "' --unihan " +
                                    kUnihanDir + " --jyutping " + kJyutping + " --out '" +
                                    out.string() + "' 2> '" + log.string() + "'";
        // This call blocks until the builder has ended, so callers that want builds in parallel
        // start each one in its own thread.
        const int status = std::system(command.c_str());
        if (errors) {
            const auto bytes = readBytes(log);
            errors->assign(bytes.begin(), bytes.end());
        }
        // std::system returns a wait status, not the exit code, so the code has to be taken out of
        // it. An end by signal gives -1, which matches neither the 0 nor the 1 that the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The failed run wrote all the texts of named and left no data file behind.
    static void checkFailedRun(const std::vector<std::string>& named, const std::string& errors,
                               const fs::path& out);

    static std::string readText(const std::string& path) {
        const auto bytes = readBytes(path);
        return {bytes.begin(), bytes.end()};
    }
    void writeText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path dir;
};

// A good build must leave these three in its output folder, and a failed one none of them.
const char* const kFiles[] = {"TESSAVIR.DAT", "TESSAVIR.CHR", "TESSAVIR.SIM"};

// The lesson table up to the end of its first n lessons, comments included.
std::string firstLessons(const std::string& table, int n) {
    std::istringstream in(table);
    std::string out, line;
    int records = 0;
    // A lesson is 15 records, so n = 10 stops after the 150th. Blank lines and comments are copied
    // but not counted. The count is tested before getline, so no line is read and then lost; a
    // table with fewer records comes back whole.
    while (records < n * 15 && std::getline(in, line)) {
        out += line + "\n";
        if (!line.empty() && line[0] != '#') ++records;
    }
    return out;
}

// Replaces the first line of `text` that starts with `start` by `line`.
std::string replaceLine(const std::string& text, const std::string& start,
                        const std::string& line) {
    // The newline in front ties the match to the start of a line, so "3\t一" cannot match inside
    // "13\t一". It also means that the very first line of the text is never found.
    const auto at = text.find("\n" + start);
    // Without a match the text comes back unchanged. The bad-input test relies on this to notice a
    // case whose line is no longer in the table.
    if (at == std::string::npos) return text;
    const auto end = text.find('\n', at + 1);
    // at is the newline before the old line and end the one after it; both stay, so `line` is
    // passed without a newline. The replaced line must itself end in one, as substr throws when
    // end is npos.
    return text.substr(0, at + 1) + line + text.substr(end);
}

}  // namespace

TEST_F(BuilderRun, RebuildingGivesTheSameBytes) {
    auto first = std::async(std::launch::async,
                            [&] { return build(lessonTablePath(), pinsPath(), dir / "a"); });
    auto second = std::async(std::launch::async,
                             [&] { return build(lessonTablePath(), pinsPath(), dir / "b"); });
    // If this check fails, the test returns early, but the destructor of a future from std::async
    // waits for its run. The second build has therefore ended before TearDown removes the folder.
    ASSERT_EQ(first.get(), 0);
    ASSERT_EQ(second.get(), 0);
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        const auto a = readBytes(dir / "a" / name);
        // Two empty results would compare equal, so the comparison below means something only with
        // this check.
        EXPECT_FALSE(a.empty());
        // Comparing inside EXPECT_TRUE keeps the bytes out of a failure message; the trace names
        // the file.
        EXPECT_TRUE(a == readBytes(dir / "b" / name));
        EXPECT_TRUE(a == dataFile(name)) << "the build's own files differ from a fresh build";
    }
}

// A pin's shift moves its character by whole cells: the stroke data's picture and path, cell
// for cell, in the character's own records; every other byte of the data set stays as it was.
TEST_F(BuilderRun, APinShiftMovesItsCharacterCellForCell) {
    // The pins with every shift taken out. Both builds start from this text, so the one shift
    // added below is their only difference.
    std::string plain;
    {
        std::istringstream in(readText(pinsPath()));
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string record, character, word, dx, dy;
            // An empty line passes the test for '#', since line[0] of an empty string is the null
            // character, but then fails at the first field and is copied as it is.
            if (line[0] != '#' && fields >> record >> character >> word && word == "shift") {
                fields >> dx >> dy;
                std::string rest;
                // What follows dy on the line is kept, so only the word "shift" and its two
                // numbers are dropped.
                std::getline(fields, rest);
                line = record + "\t" + character + "\t" + rest;
            }
            plain += line + "\n";
        }
    }
    ASSERT_EQ(plain.find("\tshift "), std::string::npos);
    const int dx = -3, dy = 2;  // 中, records 16-19
    const std::string shifted =
        replaceLine(plain, "16\t中",
                    "16\t中\tshift " + std::to_string(dx) + " " + std::to_string(dy) + "\ttitle");
    writeText(dir / "plain.txt", plain);
    writeText(dir / "shifted.txt", shifted);
    // The first ten lessons hold the records up to the last fixed picture.
    writeText(dir / "lessons.txt", firstLessons(readText(lessonTablePath()), 10));
    auto a = std::async(std::launch::async,
                        [&] { return build(dir / "lessons.txt", dir / "plain.txt", dir / "a"); });
    auto b = std::async(std::launch::async,
                        [&] { return build(dir / "lessons.txt", dir / "shifted.txt", dir / "b"); });
    ASSERT_EQ(a.get(), 0);
    ASSERT_EQ(b.get(), 0);
    // The shift may show only in the .CHR file: the lesson records with their offsets and the
    // simplified strokes must not notice it.
    EXPECT_TRUE(readBytes(dir / "a" / "TESSAVIR.DAT") == readBytes(dir / "b" / "TESSAVIR.DAT"));
    EXPECT_TRUE(readBytes(dir / "a" / "TESSAVIR.SIM") == readBytes(dir / "b" / "TESSAVIR.SIM"));
    const auto before = readBytes(dir / "a" / "TESSAVIR.CHR");
    const auto after = readBytes(dir / "b" / "TESSAVIR.CHR");
    // The loop takes its bounds from `before` and indexes `after` with them, so a difference in
    // size has to stop the test here.
    ASSERT_EQ(before.size(), after.size());
    // A stroke record has 592 bytes: 512 for the picture of 64 x 64 bits, then 40 for the x and 40
    // for the y of the path.
    for (std::size_t record = 0; record * 592 < before.size(); ++record) {
        const uint8_t* was = &before[record * 592];
        const uint8_t* is = &after[record * 592];
        if (record < 16 || record > 19) {
            EXPECT_TRUE(std::equal(was, was + 592, is)) << "record " << record << " changed";
            continue;
        }
        SCOPED_TRACE("record " + std::to_string(record));
        int ink = 0;
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 64; ++y) {
                // Each new cell is compared with the cell it came from: (10, 10) must equal the
                // old (13, 8). The bounds are tested first, so cell() is not asked for a place off
                // the grid. Cells with no source, here columns 61 to 63 and rows 0 and 1, must be
                // empty.
                const bool moved = x - dx >= 0 && x - dx < 64 && y - dy >= 0 && y - dy < 64 &&
                                   cell(was, x - dx, y - dy);
                ink += cell(is, x, y);
                EXPECT_EQ(cell(is, x, y), moved) << "cell " << x << ", " << y;
            }
        // Two empty pictures would pass the comparison above, so the shifted one must hold a fair
        // number of set cells.
        EXPECT_GT(ink, 20);
        auto path = pathOf(was);
        // The path has to move with the picture: a point at (20, 20) is expected at (17, 22).
        for (auto& p : path) p = {p[0] + dx, p[1] + dy};
        EXPECT_EQ(pathOf(is), path);
    }
}

TEST_F(BuilderRun, BadInputStopsNamingRecordCharacterAndField) {
    // The first ten lessons are all the cases need, and they build in a fraction of the time.
    const std::string table = firstLessons(readText(lessonTablePath()), 10);
    const std::string pins = readText(pinsPath());
    // Each case edits the lesson table, the pin file or both, and lists texts that stderr must
    // hold. A nullptr makes an empty std::function, which tests as false, and that input is then
    // used unedited.
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> lessons;
        std::function<std::string(const std::string&)> pinFile;
        std::vector<std::string> named;  // texts the message must hold
    } cases[] = {
        {"character missing from the stroke data",
         [](const std::string& t) { return replaceLine(t, "一\t", "\ue000\t-\tyi-\tyat-\teins"); },
         nullptr,
         {"record 0", "\ue000", "traditional", "stroke data"}},
        {"meaning over 40 characters",
         [](const std::string& t) {
             // 41 letters are one more than the field may hold.
             return replaceLine(t, "大\t", "大\t-\tda\\\tdaaih\tgroß|" + std::string(41, 'x'));
         },
         nullptr,
         {"record 11", "大", "meanings", "at most 40"}},
        {"meaning wider than the screens show",
         [](const std::string& t) {
             // 31 letters stay within the 40 of the field but pass the 30 of the screens, so this
             // case reaches the second limit and not the first.
             return replaceLine(t, "大\t",
                                "大\t-\tda\\ dai\\\tdaaih\tgroß|" + std::string(31, 'x'));
         },
         nullptr,
         {"record 11", "大", "meanings", "31 characters", "screens show at most 30"}},
        {"a seventh meaning",
         [](const std::string& t) {
             return replaceLine(t, "一\t", "一\t-\tyi-\tyat-\teins|ein|ganz|gleich|erst|allein|je");
         },
         nullptr,
         {"record 0", "一", "meanings", "7 meanings", "at most 6"}},
        {"meaning of another character of the lesson",
         [](const std::string& t) { return replaceLine(t, "二\t", "二\t-\ter\\\tyih\tzwei|eins"); },
         nullptr,
         {"record 1 (二)", "meanings", "\"eins\"", "record 0 (一)", "same lesson"}},
        {"meaning list of another record",
         [](const std::string& t) {
             // The builder can report this only if the list equals that of 一 in the lesson table
             // exactly. A change to the meanings there has to be repeated here.
             return replaceLine(t, "二\t",
                                "二\t-\ter\\\tyih\teins|ein, eine|ganz; gesamt|gleich; derselbe");
         },
         nullptr,
         {"record 1", "二", "same list as record 0"}},
        {"common Cantonese reading missing",
         [](const std::string& t) {
             return replaceLine(t, "看\t", "看\t-\tkan\\ kan-\thon-\tsehen; ansehen|lesen");
         },
         nullptr,
         {"看", "cantonese", "\"hon\"", "missing"}},
        {"kMandarin reading missing",
         [](const std::string& t) { return replaceLine(t, "子\t", "子\t-\tziv\tji/\tKind|Sohn"); },
         nullptr,
         {"子", "mandarin", "\"zi\"", "missing"}},
        {"reading of the big dictionary only, not one a learner hears",
         [](const std::string& t) {
             return replaceLine(t, "大\t", "大\t-\tda\\ dai\\ tai\\\tdaaih\tgroß");
         },
         nullptr,
         {"record 11", "大", "mandarin", "\"tai\\\"", "kHanyuPinlu, kMandarin or kXHC1983"}},
        {"main readings out of their order",
         [](const std::string& t) {
             return replaceLine(t, "大\t", "大\t-\tdai\\ da\\\tdaaih\tgroß");
         },
         nullptr,
         {"record 11", "大", "mandarin", "in their order", "da\\ dai\\"}},
        {"every faulty line named in one run",
         [](const std::string& t) {
             // The inner call spoils 一 and the outer one 大 in the text it returns. The expected "2
             // errors" shows that the builder goes on after the first fault.
             return replaceLine(replaceLine(t, "一\t", "一\t-\ter\\\tyat-\teins"), "大\t",
                                "大\t-\tda\\\tdaaih\tgroß");
         },
         nullptr,
         {"record 0 (一)", "record 11 (大)", "\"dai\\\"", "2 errors"}},
        {"stroke count Unihan does not give",
         [](const std::string& t) {
             // A record's number is its place in the table, so whatever replaces 四 is reported as
             // record 3.
             return replaceLine(t, "四\t", "為\t为\twei\\ wei/\twaih\\ waih\tfür; zugunsten");
         },
         nullptr,
         {"record 3", "為", "12 strokes", "kTotalStrokes gives 9"}},
        {"two forms drawn alike",
         [](const std::string& t) {
             return replaceLine(t, "四\t", "內\t内\tnei\\\tnoih\tinnen; innerhalb");
         },
         nullptr,
         {"record 3", "內", "内", "drawn like"}},
        {"reading Unihan does not give",
         [](const std::string& t) {
             return replaceLine(t, "一\t", "一\t-\ter\\\tyat-\teins|ein, eine");
         },
         nullptr,
         {"record 0", "一", "mandarin", "er\\"}},
        {"reading field over 24 characters",
         [](const std::string& t) {
             // Five readings, four spaces between them: 5 x 6 + 4 = 34 characters, over the limit
             // of 24.
             return replaceLine(t, "中\t",
                                "中\t-\tzhong- zhong\\ zhong- zhong\\ zhong-\tjung-\tMitte");
         },
         nullptr,
         {"中", "mandarin", "at most 24"}},
        {"pin overlapping another",
         nullptr,
         [](const std::string& p) { return replaceLine(p, "16\t中", "14\t中\ttitle"); },
         {"record 14", "中", "overlaps"}},
        {"pinned character missing from the stroke data",
         nullptr,
         [](const std::string& p) { return p + "1200\t\ue001\tnothing\n"; },
         {"record 1200", "\ue001", "stroke data"}},
        {"pin shift that is no whole number of cells",
         nullptr,
         [](const std::string& p) { return replaceLine(p, "3\t一", "3\t一\tshift 1.5 0\tflat"); },
         {"record 3", "一", "shift", "whole numbers", "1.5 0"}},
        {"pin shifted out of the cells",
         nullptr,
         [](const std::string& p) { return replaceLine(p, "54\t人", "54\t人\tshift 0 14\tfoot"); },
         {"record 54", "人", "shift", "stroke 0", "outside the 64 x 64 cells"}},
    };
    // Four builds at a time, each case in its own folder.
    constexpr std::size_t kSideBySide = 4;
    // The last batch takes what is left: with 19 cases the batches start at 0, 4, 8, 12 and 16,
    // and the last one runs three.
    for (std::size_t from = 0; from < std::size(cases); from += kSideBySide) {
        const std::size_t to = std::min(std::size(cases), from + kSideBySide);
        std::vector<std::future<int>> runs;
        // The slots are all made before the first run starts, because each run is handed a pointer
        // to its own and a growing vector would move them.
        std::vector<std::string> errors(to - from);
        for (std::size_t i = from; i < to; ++i) {
            const auto& c = cases[i];
            const fs::path folder = dir / ("case" + std::to_string(i));
            fs::create_directories(folder);
            const std::string badLessons = c.lessons ? c.lessons(table) : table;
            const std::string badPins = c.pinFile ? c.pinFile(pins) : pins;
            // Catches an edit that found no line to replace, for instance after the table was
            // changed; such a case would test good input.
            ASSERT_TRUE(badLessons != table || badPins != pins) << c.what << ": changes nothing";
            writeText(folder / "lessons.txt", badLessons);
            writeText(folder / "pins.txt", badPins);
            // folder and k are copied because they belong to one turn of the loop, while the
            // thread may still be using them in the next.
            runs.push_back(std::async(std::launch::async, [&, folder, k = i - from] {
                return build(folder / "lessons.txt", folder / "pins.txt", folder / "out",
                             &errors[k]);
            }));
        }
        for (std::size_t i = from; i < to; ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(c.what);
            const fs::path out = dir / ("case" + std::to_string(i)) / "out";
            // get() waits for the run to end, and only then is its error text read below. The code
            // must be exactly 1, so a crash does not count as a clean refusal.
            EXPECT_EQ(runs[i - from].get(), 1);
            checkFailedRun(c.named, errors[i - from], out);
        }
    }
}

void BuilderRun::checkFailedRun(const std::vector<std::string>& named, const std::string& errors,
                                const fs::path& out) {
    // Each text is searched for on its own, so neither their order nor the wording between them
    // matters.
    for (const auto& text : named)
        EXPECT_NE(errors.find(text), std::string::npos) << text << " not in: " << errors;
    for (const char* name : kFiles) {
        EXPECT_FALSE(fs::exists(out / name)) << name;
        // A partly written file under its temporary name counts as left behind too. An output
        // folder that was never made passes, since nothing exists in it.
        EXPECT_FALSE(fs::exists(out / (std::string(name) + ".tmp"))) << name;
    }
}
