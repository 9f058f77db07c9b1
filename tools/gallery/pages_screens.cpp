// The practice sheets at each of their six stages, the five introduction pages and the four
// pages of technical notes.
#include <string>
#include <vector>

#include "data/state.h"
#include "exercises/replay.h"
#include "gallery.h"
#include "info/introduction.h"
#include "info/technical_notes.h"

namespace {

// Takes one shot per name, each a while after the screen before it was turned with a key, so
// that every page is complete and waiting. The first shot is taken at firstShotMs.
void scriptShots(ScriptedHost& host, const std::vector<std::string>& names,
                 uint64_t firstShotMs = 100, uint64_t pitchMs = 2000) {
    uint64_t t = firstShotMs;
    for (const std::string& name : names) {
        host.at(t).call([name] { galleryShot(name.c_str()); });
        host.at(t + 50).key(' ');
        t += pitchMs;
    }
}

void renderReplay(ScriptedHost& host) {
    currentRecordIndex = 0;
    scriptShots(host, {"replay-1-characters", "replay-1-frames", "replay-1-guides",
                       "replay-2-characters", "replay-2-frames", "replay-2-guides"});
    runExerciseReplay();
}

void renderReplaySimplified(ScriptedHost& host) {
    currentRecordIndex = 15;
    simplifiedMode = 1;
    scriptShots(host, {"replay-simplified-lesson-2-page-1"});
    host.after(100).key(27);
    runExerciseReplay();
}

// Page 3 waits a full second with its warning red before the page may be turned; its shot is
// taken in that second.
void renderIntroduction(ScriptedHost& host) {
    scriptShots(
        host,
        {"introduction-1", "introduction-2", "introduction-3", "introduction-4", "introduction-5"},
        100, 600);
    showIntroduction();
}

void renderTechnicalNotes(ScriptedHost& host) {
    scriptShots(host, {"notes-1-mouse-care", "notes-2-children", "notes-3-windows",
                       "notes-4-screen-print"});
    showTechnicalNotes();
}

}  // namespace

HANVELO_GALLERY_SCREEN("replay", renderReplay);
HANVELO_GALLERY_SCREEN("replay-simplified", renderReplaySimplified);
HANVELO_GALLERY_SCREEN("introduction", renderIntroduction);
HANVELO_GALLERY_SCREEN("technical-notes", renderTechnicalNotes);
