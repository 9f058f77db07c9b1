#include "shell/program.h"

#include <string>
#include <vector>

#include "data/data_check.h"
#include "data/datafiles.h"
#include "data/state.h"
#include "info/introduction.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "platform/host/host.h"
#include "platform/integrity.h"
#include "shell/title.h"

namespace {
constexpr KeyCode kKeyOne = 49;
constexpr KeyCode kKeyTwo = 50;

void haltWith(const std::string& message) {
    host().consoleWrite(message);
    host().consoleWaitKey();
}

void mainLoop(const Screens& screens, bool musicOn) {
    for (;;) {
        const KeyCode key = screens.title(musicOn);
        if (key == kKeyEsc) return;
        if (key == kKeyOne || key == kKeyF1) {
            screens.introduction();
        } else if (key == kKeyTwo || key == kKeyF2) {
            screens.technicalNotes();
        } else if (key == kKeyEnter) {
            screens.lessonMenu();
        }
    }
}

// Start-up up to the main loop; false after a failed step (its message written).
bool startUp(const std::string& programFile) {
    if (checkProgramFile(programFile) != IntegrityResult::Intact) {
        haltWith(
            "Program file is damaged or has been altered. Please reinstall HANVELO.\n"
            "Press any key to halt:");
        return false;
    }

    seedRandom();
    tuneCounter = static_cast<int16_t>(randomBelow(1000));

    // The driver and the stroked fonts are compiled in: nothing to register.
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    const int error = graphresult();
    if (error != grOk) {
        haltWith(std::string("Graphics error: ") + grapherrormsg(error) + "\n" +
                 "Press any key to halt:");
        return false;
    }
    setQuitHandler(shutdownProgram);

    if (!checkMouseDriver()) {
        closegraph();
        return false;
    }
    setMouseSensitivity(mouseSensitivity);
    // Both steps close graphics themselves when a file is missing, unreadable or damaged.
    // The lesson menu offers the lessons the character file holds, so any whole number of
    // records (at least one) will do.
    return openDataFiles() && dataFilesWhole(fixedStrokeRuns());
}
}  // namespace

std::vector<StrokeRun> fixedStrokeRuns() {
    std::vector<StrokeRun> runs = introductionStrokeRuns();
    const std::span<const StrokeRun> title = titleStrokeRuns();
    runs.insert(runs.begin(), title.begin(), title.end());
    return runs;
}

bool musicWanted(int argc, char** argv) {
    if (argc < 2 || argv[1] == nullptr) return true;
    const std::string first = argv[1];
    return first != "N" && first != "n";
}

void shutdownProgram() {
    closeDataFiles();
    closegraph();
    setMickeyRatio(8, 16);
}

int runProgram(int argc, char** argv, const Screens& screens, const std::string& programFile) {
    const bool started = startUp(programFile);
    if (started) {
        mainLoop(screens, musicWanted(argc, argv));
        shutdownProgram();
    }
    setQuitHandler(nullptr);
    return started ? 0 : 1;
}
