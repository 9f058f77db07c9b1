// The screen print's files: numbered names, the pictures folder, never an overwrite.
#include "platform/sdl/print_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

using namespace sdl_detail;

namespace {

// Checks how a print gets its folder and name, first with functions that work on text alone, then
// with real files in a temporary folder. Numbers are padded to four digits and may grow longer,
// and the folder is read from the text of the XDG user directories file. A print is written under
// a hidden temporary name from createPrintTempFile; publishPrintFile then gives it the first free
// number from a chosen start and returns that number.
TEST(SdlPrint, FileNamesAndPicturesFolder) {
    EXPECT_EQ(printFileName(1), "hanvelo-0001.png");
    EXPECT_EQ(printFileName(42), "hanvelo-0042.png");
    EXPECT_EQ(printFileName(12345), "hanvelo-12345.png");

    const std::string home = "/home/lea";
    EXPECT_EQ(picturesDirFromUserDirs("# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home),
              "/home/lea/Bilder");
    EXPECT_EQ(picturesDirFromUserDirs("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                      "  XDG_PICTURES_DIR=\"/data/pics/\"  \r\n",
                                      home),
              "/data/pics");
    EXPECT_EQ(picturesDirFromUserDirs("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", home), "");
    EXPECT_EQ(picturesDirFromUserDirs("XDG_PICTURES_DIR=\"Bilder\"\n", home), "");
    EXPECT_EQ(picturesDirFromUserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\n", home), "");
    EXPECT_EQ(picturesDirFromUserDirs("", home), "");
}

TEST(SdlPrint, AFinishedPrintTakesTheFirstFreeNumberAndNeverOverwrites) {
    // mkdtemp writes the real name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/hanvelo-print-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::ofstream(dir + "/hanvelo-0001.png") << "keep";
    std::ofstream(dir + "/hanvelo-0003.png") << "keep too";

    // Each print: a temporary file of its own, written, then given its name.
    auto publish = [&](const std::string& content, int first, std::string& path) {
        const std::string temp = createPrintTempFile(dir);
        EXPECT_NE(temp, "");
        EXPECT_EQ(temp.rfind(dir + "/.hanvelo-print-", 0), 0u) << temp;
        std::ofstream(temp) << content;
        const int number = publishPrintFile(temp, dir, first, path);
        EXPECT_FALSE(std::filesystem::exists(temp)) << "the temporary name stays: " << temp;
        return number;
    };
    std::string path;
    // From 1, the first print finds 1 taken and gets 2; the next finds 1, 2 and 3 taken and gets
    // 4.
    EXPECT_EQ(publish("two", 1, path), 2);
    EXPECT_EQ(path, dir + "/hanvelo-0002.png");
    EXPECT_EQ(publish("four", 1, path), 4);
    EXPECT_EQ(path, dir + "/hanvelo-0004.png");
    EXPECT_EQ(publish("five", 5, path), 5);

    std::ifstream first(dir + "/hanvelo-0001.png");
    std::string content;
    std::getline(first, content);
    EXPECT_EQ(content, "keep");
    // "keep too" is 8 bytes long, so the size shows that number 3 was left alone.
    EXPECT_EQ(std::filesystem::file_size(dir + "/hanvelo-0003.png"), 8u);
    std::ifstream four(dir + "/hanvelo-0004.png");
    std::getline(four, content);
    EXPECT_EQ(content, "four");
    // The folder holds the prints and nothing else.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    // Two files made at the start and three published.
    EXPECT_EQ(files, 5);

    EXPECT_EQ(createPrintTempFile(dir + "/missing"), "");
    // errno is read before any other file call can change it.
    EXPECT_EQ(errno, ENOENT);
    // A folder named by a file that is there fails otherwise than a missing one.
    EXPECT_EQ(createPrintTempFile(dir + "/hanvelo-0001.png"), "");
    EXPECT_EQ(errno, ENOTDIR);
    std::filesystem::remove_all(dir);
}

}  // namespace
