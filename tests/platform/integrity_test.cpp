// The program file's integrity check on real program files (sealed copies of this test
// program): stripping in every usual way keeps the program intact; a changed byte of code or
// data, of the stored sum or of the headers, a cut-off file and files that are no sealed
// program are refused.
#include "platform/integrity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/sealed_program.h"
#include "support/temp_data.h"

namespace {
// Seals a program into a temporary folder before each test, then alters copies of it and looks at
// what checkProgramFile says. The member sealed keeps the untouched bytes. The damage and cut-off
// tests change a copy in memory and pass it to checkBytes, while the strip test lets the real
// tools edit a copy on disk. Offsets for the damage are looked up by section name, so they follow
// the layout of the program at hand.
class IntegrityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an empty
        // sealed.
        ASSERT_TRUE(writeSealedProgram(path("sealed"), error)) << error;
        sealed = readBytes(path("sealed"));
    }
    std::string path(const std::string& name) const { return (folder.path() / name).string(); }
    // The check takes a path, so the bytes go to disk first, under one name that each call reuses.
    IntegrityResult checkBytes(const std::vector<uint8_t>& bytes) {
        writeBytes(path("file"), bytes);
        return checkProgramFile(path("file"));
    }

    TempFolder folder;
    std::vector<uint8_t> sealed;
};

TEST_F(IntegrityTest, SealedProgramIsIntactAndSealingAgainChangesNothing) {
    EXPECT_EQ(checkProgramFile(path("sealed")), IntegrityResult::Intact);
    std::string error;
    ASSERT_TRUE(sealProgramFile(path("sealed"), error)) << error;
    EXPECT_EQ(readBytes(path("sealed")), sealed);
}

TEST_F(IntegrityTest, StrippedProgramStaysIntact) {
    // strip's and objcopy's usual forms, as `cmake --install --strip`, packagers and Debian's
    // dh_strip use them.
    const char* const strips[] = {
        "strip --strip-unneeded",
        "strip --strip-all",
        "strip --strip-debug",
        "strip --remove-section=.comment --remove-section=.note --strip-unneeded",
        "objcopy --strip-debug --remove-section=.comment",
    };
    for (const char* strip : strips) {
        SCOPED_TRACE(strip);
        // The tools edit the file in place, so each command needs a fresh copy; an already
        // stripped one could fail the size check below.
        writeBytes(path("stripped"), sealed);
        const std::string command = std::string(strip) + " '" + path("stripped") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::vector<uint8_t> after = readBytes(path("stripped"));
        // Without this, a command that did nothing would pass as intact.
        ASSERT_LT(after.size(), sealed.size()) << "nothing was stripped";
        EXPECT_EQ(checkProgramFile(path("stripped")), IntegrityResult::Intact);
    }
}

TEST_F(IntegrityTest, DamageIsRefused) {
    const uint64_t record = sectionOffset(sealed, kSumSection);
    // Two changes below count from this offset; from 0 they would hit the file's header instead.
    ASSERT_GT(record, 0u);
    struct Change {
        const char* name;
        uint64_t at;
        IntegrityResult result;
    };
    // A damaged marker means no record is found, so that case alone expects NoRecord; the others
    // fail on the sum.
    const Change changes[] = {
        {"a byte of code", sectionOffset(sealed, ".text") + 1000, IntegrityResult::WrongSum},
        {"a byte of read-only data", sectionOffset(sealed, ".rodata") + 10,
         IntegrityResult::WrongSum},
        {"a byte of initialised data", sectionOffset(sealed, ".data"), IntegrityResult::WrongSum},
        {"a byte of the dynamic linking table", sectionOffset(sealed, ".dynsym") + 30,
         IntegrityResult::WrongSum},
        {"a byte of the stored sum", record + kSumMarkerSize + 1, IntegrityResult::WrongSum},
        {"a byte of the marker", record + 2, IntegrityResult::NoRecord},
        {"the file's type in its header", 16, IntegrityResult::WrongSum},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // The header case at 16 is the lowest offset allowed; a lookup of .data that gave 0 would
        // stop here.
        ASSERT_GT(c.at, 16u - 1);
        std::vector<uint8_t> bytes = sealed;
        // Flipping a bit changes the byte whatever it was; a fixed value might already be there.
        bytes[c.at] ^= 0x20;
        EXPECT_EQ(checkBytes(bytes), c.result);
    }
}

TEST_F(IntegrityTest, CutOffAndForeignFilesAreRefused) {
    const uint64_t code = sectionOffset(sealed, ".text");
    std::vector<uint8_t> unsealed = readBytes(runningProgramFile());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut off inside the code", {sealed.begin(), sealed.begin() + code + 100}},
        {"cut off by its last byte", {sealed.begin(), sealed.end() - 1}},
        {"empty", {}},
        {"no program", std::vector<uint8_t>(5000, 0x42)},
        {"the header of a program only", {sealed.begin(), sealed.begin() + 64}},
        {"a program not sealed", unsealed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases may fail for different reasons, so only the refusal counts here.
        EXPECT_NE(checkBytes(c.bytes), IntegrityResult::Intact);
    }
    EXPECT_EQ(checkProgramFile(path("no such file")), IntegrityResult::Unreadable);
}
}  // namespace
