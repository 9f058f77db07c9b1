// hanvelo_gallery <output folder> [data folder] [name filter]
// Renders every registered screen to PNG.
#include "gallery.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/state.h"
#include "input/mouse.h"
#include "platform/graphics/graphics.h"
#include "widgets/text.h"

namespace {
struct Entry {
    const char* name;
    GalleryRenderer render;
};

// Built on the first call, so screens registered by static initialisers in other files find it
// ready whatever order those files initialise in.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

std::string outputFolder = ".";
int shotsWritten = 0;
}  // namespace

// Leaves black and the small font at size 6 set for the caller's drawing.
void whitePage(const char* heading) {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    setcolor(BLACK);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    outTextBold(20, 15, heading);
}

// The result only gives HANVELO_GALLERY_SCREEN a static to initialise, which runs the call. The
// name pointer is kept, not its text, so it must outlive the registry.
bool registerGalleryScreen(const char* name, GalleryRenderer render) {
    registry().push_back({name, render});
    return true;
}

void galleryShot(const char* name) {
    const std::string path = outputFolder + "/" + name + ".png";
    if (writeFramePng(path, 1)) {
        ++shotsWritten;
        std::printf("  %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [data folder] [name filter]\n", argv[0]);
        return 2;
    }
    // Made absolute before chdir below, or a relative folder would resolve inside the data folder.
    outputFolder = std::filesystem::absolute(argv[1]).string();
    std::filesystem::create_directories(outputFolder);
    const std::string dataFolder = argc > 2 ? argv[2] : HANVELO_DATA_DIR;
    const std::string filter = argc > 3 ? argv[3] : "";
    if (::chdir(dataFolder.c_str()) != 0) {
        std::fprintf(stderr, "no data folder %s\n", dataFolder.c_str());
        return 1;
    }
    int failures = 0;
    for (const Entry& entry : registry()) {
        // A case-sensitive substring of the registered name, not of the shot names: "replay" runs
        // both replay and replay-simplified.
        if (!filter.empty() && std::string(entry.name).find(filter) == std::string::npos) continue;
        std::printf("%s\n", entry.name);
        ScriptedHost host;
        // Renderers change globals, such as simplifiedMode in replay-simplified, that would carry
        // over into the next screen.
        resetProgramState();
        resetMouseServices();
        setHost(&host);
        int driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
        if (!openDataFiles()) {
            std::fprintf(stderr, "data files missing in %s\n", dataFolder.c_str());
            return 1;
        }
        // A throwing screen is counted, yet the clean-up below still runs and later screens are
        // still rendered.
        try {
            entry.render(host);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", entry.name, e.what());
            ++failures;
        }
        closeDataFiles();
        closegraph();
        // The host dies with this iteration, so the pointer to it is dropped first.
        setHost(nullptr);
    }
    std::printf("%d picture(s) written to %s\n", shotsWritten, outputFolder.c_str());
    return failures == 0 ? 0 : 1;
}
