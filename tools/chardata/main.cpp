// hanvelo_chardata: builds TESSAVIR.DAT, TESSAVIR.CHR and TESSAVIR.SIM.
//
//   hanvelo_chardata --lessons FILE --pins FILE --strokes DIR --unihan DIR --jyutping FILE
//                    --out DIR [--report FILE] [--readings FILE] [--review DIR] [--layout FILE]
//
// --unihan names the folder of Debian's Unihan files (Unihan_Readings.txt.bz2,
// Unihan_IRGSources.txt.bz2), --jyutping the character dictionary of rime-data-jyut6ping3.
//
// --report writes the report on the course (lessons with their mean stroke counts, readings
// left out or stored beyond the main ones, exceptions to Unihan's stroke counts), --readings
// writes the source lines the readings were checked against (for the tests),
// --review writes the contact sheets and the introduction pictures as PNG, --layout writes
// which character occupies which records of the traditional stroke file (first record, last
// record, character, "pinned", "lesson" or "filler"; tab-separated).
//
// The files are written under temporary names and renamed once all three are complete; on any
// error the message names the record, the character and the field, no data file is left in the
// output folder, and the exit code is 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "chardata.h"

namespace fs = std::filesystem;
using namespace chardata;

namespace {

// How many of the commonest characters the report looks at for those left out.
constexpr std::size_t kReportedCommonest = 1000;

const char* const kFileNames[] = {"TESSAVIR.DAT", "TESSAVIR.CHR", "TESSAVIR.SIM"};

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw BuildError(path.string() + ": cannot be written");
}

void removeOutputs(const fs::path& out) {
    std::error_code ignored;
    for (const char* name : kFileNames) {
        fs::remove(out / name, ignored);
        fs::remove(out / (std::string(name) + ".tmp"), ignored);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    if (!chardata::readOptions(argc, argv, "hanvelo_chardata",
                               {"lessons", "pins", "strokes", "unihan", "jyutping", "out"},
                               options))
        return 2;
    const fs::path out = options["out"];
    try {
        if (!fs::is_directory(options["strokes"])) {
            throw BuildError(options["strokes"] +
                             ": stroke data missing; run `npm ci` in the source folder");
        }
        const auto entries = readLessonTable(options["lessons"]);
        const auto pins = readPins(options["pins"]);
        StrokeData strokes(options["strokes"]);
        placePinnedCharacters(pins, strokes);
        std::set<char32_t> wanted;
        for (const auto& e : entries) {
            wanted.insert(e.traditional);
            if (e.simplified) wanted.insert(e.simplified);
        }
        for (const auto& p : pins) wanted.insert(p.character);
        // The commonest characters, for the report's list of those the course leaves out.
        std::vector<FrequentCharacter> commonest;
        if (options.count("report")) {
            commonest = commonestCharacters(options["unihan"], kReportedCommonest);
            for (const auto& f : commonest) {
                wanted.insert(f.character);
                if (f.simplified) wanted.insert(f.simplified);
            }
        }
        Unihan unihan(options["unihan"] + "/Unihan_Readings.txt.bz2", wanted);
        unihan.readStrokeCounts(options["unihan"] + "/Unihan_IRGSources.txt.bz2", wanted);
        const JyutpingDictionary jyutping(options["jyutping"], wanted);
        checkStrokeData(entries, strokes, unihan);
        const auto readings = checkReadings(entries, unihan, jyutping);
        const DataSet set = buildDataSet(entries, pins, strokes);

        fs::create_directories(out);
        const std::vector<uint8_t>* contents[] = {&set.characterFile, &set.traditionalFile,
                                                  &set.simplifiedFile};
        for (int k = 0; k < 3; ++k)
            writeFile(out / (std::string(kFileNames[k]) + ".tmp"), *contents[k]);
        if (options.count("readings")) {
            std::ofstream lines(options["readings"], std::ios::trunc);
            for (const auto& line : unihan.sourceLines()) lines << line << "\n";
            for (const auto& line : jyutping.sourceLines()) lines << "jyutping\t" << line << "\n";
            if (!lines) throw BuildError(options["readings"] + ": cannot be written");
        }
        if (options.count("review")) {
            fs::create_directories(options["review"]);
            writeContactSheets(options["review"], entries, strokes);
            writeIntroPictures(options["review"], set.traditionalFile);
        }
        for (const char* name : kFileNames)
            fs::rename(out / (std::string(name) + ".tmp"), out / name);
        for (const auto& r : readings.leftOut) std::cout << leftOutText(r) << "\n";
        if (options.count("report")) {
            std::ofstream report(options["report"], std::ios::trunc);
            report << courseReport(entries, strokes, unihan, readings, commonest);
            if (!report) throw BuildError(options["report"] + ": cannot be written");
        }
        if (options.count("layout")) {
            std::ofstream layout(options["layout"], std::ios::trunc);
            for (const auto& run : set.traditionalRuns) {
                layout << run.record << "\t" << run.record + run.strokes - 1 << "\t"
                       << utf8(run.character) << "\t" << (run.pinned ? "pinned " : "")
                       << (run.lesson ? "lesson" : "filler") << "\n";
            }
            if (!layout) throw BuildError(options["layout"] + ": cannot be written");
        }
    } catch (const std::exception& e) {
        removeOutputs(out);
        std::cerr << "hanvelo_chardata: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
