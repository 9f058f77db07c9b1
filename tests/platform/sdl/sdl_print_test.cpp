// What the window title says after a screen print: where the PNG went, or why it failed.
#include "platform/sdl/sdl_print.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(SdlPrintTitle, SaysWhereThePrintWentOrWhyItFailed) {
    struct Case {
        bool saved;
        const char* path;
        int error;
        const char* title;
    };
    const Case cases[] = {
        {true, "/home/lea/Bilder/hanvelo-0003.png", 0,
         "HANVELO – gespeichert: /home/lea/Bilder/hanvelo-0003.png"},
        // A long path keeps its last folders and the file name.
        {true,
         "/home/lea/Bilder/Chinesisch/Übungsblätter/zweites Halbjahr/Lektion 12/hanvelo-0003.png",
         0, "HANVELO – gespeichert: …/zweites Halbjahr/Lektion 12/hanvelo-0003.png"},
        {false, "/media/cd", EROFS,
         "HANVELO – nicht gespeichert: Ordner ist schreibgeschützt (/media/cd)"},
        {false, "/home/lea", EACCES,
         "HANVELO – nicht gespeichert: Ordner ist schreibgeschützt (/home/lea)"},
        {false, "/home/lea", ENOSPC,
         "HANVELO – nicht gespeichert: Datenträger ist voll (/home/lea)"},
        {false, "/home/lea/weg", ENOENT,
         "HANVELO – nicht gespeichert: Ordner gibt es nicht (/home/lea/weg)"},
        // A path that is there, but a file.
        {false, "/home/lea/notizen.txt", ENOTDIR,
         "HANVELO – nicht gespeichert: Pfad ist kein Ordner (/home/lea/notizen.txt)"},
        {false, "/home/lea", EIO, "HANVELO – nicht gespeichert: Schreibfehler (/home/lea)"},
        {false, "", ENOENT, "HANVELO – nicht gespeichert: Ordner gibt es nicht (kein Ordner)"},
    };
    for (const Case& c : cases) {
        PrintOutcome outcome;
        outcome.saved = c.saved;
        outcome.path = c.path;
        outcome.error = c.error;
        EXPECT_EQ(printFeedbackTitle(outcome), c.title);
    }
}

}  // namespace
