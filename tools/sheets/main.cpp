// hanvelo_sheets: writes the practice sheets, one A4 PDF per lesson and script, and their
// download page.
//
//   hanvelo_sheets --lessons FILE --strokes DIR --data DIR --font FILE --bold-font FILE
//                  --version TEXT --out DIR [--date YYYY-MM-DDThh:mm:ss]
//
// --data names the folder of the built TESSAVIR.DAT, --font and --bold-font the TrueType files
// of the text. The files' creation date is SOURCE_DATE_EPOCH when the environment sets it,
// else --date; so the same sources give the same bytes. On an error the message names the
// record or the file, no new sheet is left in the output folder, and the exit code is 1.
#include <cstdlib>
#include <iostream>
#include <map>

#include "chardata.h"
#include "sheets.h"

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    if (!chardata::readOptions(
            argc, argv, "hanvelo_sheets",
            {"lessons", "strokes", "data", "font", "bold-font", "version", "out"}, options))
        return 2;
    try {
        sheets::Options o;
        o.lessons = options["lessons"];
        o.strokes = options["strokes"];
        o.data = options["data"];
        o.font = options["font"];
        o.boldFont = options["bold-font"];
        o.version = options["version"];
        o.out = options["out"];
        o.date = sheets::creationDate(std::getenv("SOURCE_DATE_EPOCH"), options["date"]);
        const auto files = sheets::writeSheets(o);
        std::uintmax_t bytes = 0;
        int pages = 0;
        for (const auto& f : files) {
            bytes += f.bytes;
            pages += f.pages;
        }
        std::cout << "hanvelo_sheets: " << files.size() << " sheets, " << pages << " pages, "
                  << (bytes + 512) / 1024 << " KB in " << o.out << "\n";
    } catch (const std::exception& e) {
        std::cerr << "hanvelo_sheets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
