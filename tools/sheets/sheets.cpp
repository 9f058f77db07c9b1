// All sheets: the lesson table says which character each record of TESSAVIR.DAT is, the
// record gives its readings, meanings and stroke counts, the stroke data its outlines.
#include "sheets.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "chardata.h"
#include "fonts.h"

namespace fs = std::filesystem;

namespace sheets {

namespace {

// Each worker loads a Fonts of its own, so this cap also bounds how many copies of the faces are
// in memory.
constexpr unsigned kMaxWorkers = 4;

std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SheetError(path.string() + ": cannot be read");
    // Stream buffer iterators hand over the raw bytes; formatted reading would skip bytes that
    // look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string where(int record, char32_t c) {
    return "record " + std::to_string(record) + " (" + chardata::utf8(c) + ")";
}

// The characters of one lesson in one script.
std::vector<SheetCharacter> lessonCharacters(const std::vector<uint8_t>& characterFile,
                                             const std::vector<chardata::Entry>& entries,
                                             int lesson, Script script,
                                             const chardata::StrokeData& strokes) {
    // The division drops an incomplete record at the end. writeSheets counts the same way and
    // compares that count with the table, so i below stays within both vectors.
    const int records = static_cast<int>(characterFile.size()) / kCharacterRecordSize;
    std::vector<SheetCharacter> out;
    // Lessons count from 1, records from 0: lesson 1 starts at record 0, lesson 2 at
    // kRecordsPerLesson. The last lesson stops at the end of the file and may be shorter.
    for (int i = (lesson - 1) * kRecordsPerLesson;
         i < std::min(records, lesson * kRecordsPerLesson); ++i) {
        CharacterRecord record;
        decodeCharacterRecord(&characterFile[static_cast<std::size_t>(i) * kCharacterRecordSize],
                              record);
        // Position i in the table is record i only because writeSheets has checked the order
        // before any worker starts.
        const chardata::Entry& entry = entries[static_cast<std::size_t>(i)];
        // The form the screen shows in this script (the simplified one when the record has it).
        const bool simplified = script == Script::Simplified && record.simplifiedStrokeCount > 0;
        SheetCharacter c;
        c.character = simplified ? entry.simplified : entry.traditional;
        // 0 means the table has no character for the chosen form. The message names the
        // traditional one, since the missing form cannot be shown.
        if (c.character == 0) {
            throw SheetError(where(i, entry.traditional) +
                             ": the character file has a simplified form, the lesson table none");
        }
        c.outlines = strokes.outlines(c.character);
        const int count = simplified ? record.simplifiedStrokeCount : record.traditionalStrokeCount;
        // The count and the outlines come from different sources. A mismatch stops the run, as the
        // sheet would otherwise state one number of strokes and draw another.
        if (static_cast<int>(c.outlines.size()) != count) {
            throw SheetError(where(i, c.character) + ": " + std::to_string(count) +
                             " strokes in the character file, " +
                             std::to_string(c.outlines.size()) + " in the stroke data");
        }
        // This passes the script, not the simplified flag: a record without a simplified form
        // still shows its "*" readings and meanings on the simplified sheet.
        c.texts = recordTexts(record, script);
        out.push_back(std::move(c));
    }
    return out;
}

std::string kilobytes(std::uintmax_t bytes) {
    // Rounds to the nearest kilobyte: 1535 bytes give 1 KB, 1536 give 2 KB, and fewer than 512
    // give 0 KB.
    return std::to_string((bytes + 512) / 1024) + " KB";
}

// The download page: every lesson with its two sheets, their sizes and characters.
std::string indexPage(const std::vector<SheetFile>& files) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<title>HANVELO – Übungsblätter</title>\n<style>\n"
            "  body { font: 16px/1.4 system-ui, sans-serif; margin: 1em auto; max-width: 46em;"
            " padding: 0 1em; }\n"
            "  table { border-collapse: collapse; width: 100%; }\n"
            "  td, th { border-bottom: 1px solid #ccc; padding: 0.4em; text-align: left;"
            " vertical-align: top; }\n"
            "  .zeichen { font-size: 1.15em; letter-spacing: 0.1em; }\n"
            "</style>\n</head>\n<body>\n"
            "<h1>HANVELO – Übungsblätter</h1>\n"
            "<p>Für jede Lektion ein Übungsblatt in traditioneller und in vereinfachter Schrift "
            "(PDF, A4): jedes Zeichen als Vorlage mit Aussprache, Bedeutungen und Strichfolge, "
            "drei graue Zeichen zum Nachfahren und leere Kästchen zum Üben.</p>\n"
            "<table>\n<tr><th>Lektion</th><th>traditionelle Schrift</th>"
            "<th>vereinfachte Schrift</th></tr>\n";
    // Relies on the order writeSheets builds: the traditional sheet of a lesson, directly followed
    // by its simplified one. Writing the test as k + 1 < size avoids the unsigned wraparound that
    // size - 1 would have on an empty list.
    for (std::size_t k = 0; k + 1 < files.size(); k += 2) {
        html << "<tr><td>" << files[k].lesson << "</td>";
        for (const SheetFile* f : {&files[k], &files[k + 1]}) {
            std::string characters;
            for (char32_t c : f->characters) characters += chardata::utf8(c);
            html << "<td><a href=\"" << f->name << "\">PDF, " << f->pages
                 << (f->pages == 1 ? " Seite, " : " Seiten, ") << kilobytes(f->bytes)
                 << "</a><br><span class=\"zeichen\" lang=\""
                 << (f->script == Script::Traditional ? "zh-Hant" : "zh-Hans") << "\">"
                 << characters << "</span></td>";
        }
        html << "</tr>\n";
    }
    html << "</table>\n</body>\n</html>\n";
    return html.str();
}

// text has the shape of pattern, where "d" stands for any digit.
bool matches(const std::string& text, const std::string& pattern) {
    // Equal lengths keep pattern[i] in range in the loop.
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}

// A name the sheet maker writes: hanvelo-lektion-NN-traditionell.pdf, -vereinfacht.pdf,
// and those names with ".tmp".
bool isSheetName(std::string name) {
    const std::string prefix = "hanvelo-lektion-";
    // Dropping the ending first lets temporary files left by an interrupted run count as sheets
    // too.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
        name.resize(name.size() - 4);
    if (name.rfind(prefix, 0) != 0) return false;
    std::size_t i = prefix.size(), digits = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i, ++digits;
    const std::string rest = name.substr(i);
    // Any number of digits from one up is accepted, because sheetFileName pads to two but writes
    // lesson 100 with three.
    return digits > 0 && (rest == "-traditionell.pdf" || rest == "-vereinfacht.pdf");
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a write that fails only at that point, on a full disk for
    // instance, still shows in the test below.
    out.close();
    if (!out) throw SheetError(path.string() + ": cannot be written");
}

}  // namespace

std::string sheetFileName(int lesson, Script script) {
    char number[16];
    // Pads to at least two digits: 7 becomes "07", 123 stays "123". The buffer holds any 32-bit
    // int with its NUL.
    std::snprintf(number, sizeof number, "%02d", lesson);
    return std::string("hanvelo-lektion-") + number +
           (script == Script::Traditional ? "-traditionell.pdf" : "-vereinfacht.pdf");
}

std::string creationDate(const char* sourceDateEpoch, const std::string& fallback) {
    std::string date = fallback;
    // An unset and an empty variable both keep the fallback.
    if (sourceDateEpoch && *sourceDateEpoch) {
        char* end = nullptr;
        const long long seconds = std::strtoll(sourceDateEpoch, &end, 10);
        // The number must reach the end of the text: "12x" stops at the x, and "abc" stops at its
        // start, so both are refused.
        if (*end != '\0' || seconds < 0) {
            throw SheetError(std::string("SOURCE_DATE_EPOCH is not a number of seconds: ") +
                             sourceDateEpoch);
        }
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm utc{};
        gmtime_r(&t, &utc);
        char text[32];
        // Seconds are read as UTC, whatever the local time zone: 86400 gives
        // "1970-01-02T00:00:00".
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
        date = text;
    }
    // Checks the fallback as well as the converted time; a year of five digits fails here too.
    if (!matches(date, "dddd-dd-ddTdd:dd:dd"))
        throw SheetError("creation date \"" + date + "\" is not YYYY-MM-DDThh:mm:ss");
    return date;
}

// Works in stages: check the sources against each other, list all sheets, let the workers write
// them under temporary names, then swap them in. Until the swap nothing published is touched, so
// an error while drawing leaves the previous sheets in place.
std::vector<SheetFile> writeSheets(const Options& options) {
    const auto entries = chardata::readLessonTable(options.lessons);
    const auto characterFile = readFile(fs::path(options.data) / "TESSAVIR.DAT");
    const int records = static_cast<int>(characterFile.size()) / kCharacterRecordSize;
    // Equal counts are what allow lessonCharacters to index the table by record number.
    if (records == 0 || static_cast<std::size_t>(records) != entries.size()) {
        throw SheetError(options.data + "/TESSAVIR.DAT: " + std::to_string(records) +
                         " records, the lesson table " + std::to_string(entries.size()) +
                         " characters");
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].record != static_cast<int>(i))
            throw SheetError("lesson table: record " + std::to_string(i) + " out of order");
    }
    const chardata::StrokeData strokes(options.strokes);
    const fs::path out = options.out;
    fs::create_directories(out);

    // Rounds up, so a last lesson with fewer records still gets its sheets.
    const int lessons = (records + kRecordsPerLesson - 1) / kRecordsPerLesson;
    // The list is complete before the threads start. Workers keep references to its elements,
    // which a later push_back could invalidate.
    std::vector<SheetFile> files;
    for (int lesson = 1; lesson <= lessons; ++lesson) {
        for (Script script : {Script::Traditional, Script::Simplified}) {
            SheetFile file;
            file.name = sheetFileName(lesson, script);
            file.lesson = lesson;
            file.script = script;
            files.push_back(file);
        }
    }
    // The sheets are independent: a few workers write them, each with fonts of its own
    // (a FreeType face serves one thread at a time).
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
    std::vector<std::unique_ptr<Fonts>> fonts;
    for (unsigned w = 0; w < workers; ++w)
        fonts.push_back(std::make_unique<Fonts>(options.font, options.boldFont));
    // The next sheet to take. Each index goes to one worker, so a SheetFile is filled in by a
    // single thread without a lock.
    std::atomic<std::size_t> next{0};
    std::mutex failure;
    std::string error;
    auto work = [&](const Fonts& workerFonts) {
        for (std::size_t k = next++; k < files.size(); k = next++) {
            SheetFile& file = files[k];
            try {
                const auto characters =
                    lessonCharacters(characterFile, entries, file.lesson, file.script, strokes);
                for (const auto& c : characters) file.characters.push_back(c.character);
                const fs::path temporary = out / (file.name + ".tmp");
                file.pages = writeSheet(temporary.string(), workerFonts, file.lesson, file.script,
                                        characters, options);
                file.bytes = fs::file_size(temporary);
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the program, so it is kept as text here.
                // Only the first is kept; moving next to the end stops further sheets from being
                // started, while those in progress finish.
                const std::lock_guard lock(failure);
                if (error.empty()) error = e.what();
                next = files.size();
            }
        }
    };
    std::vector<std::thread> threads;
    // std::thread copies its arguments; std::cref passes the worker's Fonts by reference instead.
    for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work, std::cref(*fonts[w]));
    // After the joins, error and files can be read without the lock.
    for (auto& t : threads) t.join();
    try {
        // Thrown inside the try so that a worker's error and a failure to write the page share one
        // cleanup.
        if (!error.empty()) throw SheetError(error);
        writeText(out / "index.html.tmp", indexPage(files));
    } catch (...) {
        // With an error code, remove does not throw, so a failed cleanup cannot replace the
        // exception passed on below.
        std::error_code ignored;
        for (const auto& f : files) fs::remove(out / (f.name + ".tmp"), ignored);
        fs::remove(out / "index.html.tmp", ignored);
        throw;
    }
    // Sheets of lessons the course no longer has go; the new ones take their names.
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        const bool current = std::any_of(files.begin(), files.end(), [&](const SheetFile& f) {
            return name == f.name + ".tmp";
        });
        // isSheetName also matches this run's temporary files, so current has to spare them. Old
        // finished sheets go even for lessons that remain; index.html and unrelated files stay.
        if (!current && isSheetName(name)) fs::remove(entry.path());
    }
    for (const auto& f : files) fs::rename(out / (f.name + ".tmp"), out / f.name);
    // The page is renamed last, so a new index.html does not appear before the sheets it links to.
    fs::rename(out / "index.html.tmp", out / "index.html");
    return files;
}

}  // namespace sheets
