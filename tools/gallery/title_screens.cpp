// The title screen once its three characters are written: the shot is taken at the first
// moment after the success chime, then Esc ends the screen.
#include <algorithm>

#include "gallery.h"
#include "shell/title.h"

namespace {
bool chimeSounded(const ScriptedHost& host) {
    const auto& log = host.speakerLog();
    return std::any_of(log.begin(), log.end(), [](const ToneEvent& e) { return e.hz == 1024; });
}

void renderTitle(ScriptedHost& host) {
    bool shot = false;
    for (uint64_t t = 100; t < 120000; t += 100) {
        host.at(t).call([&host, &shot] {
            if (shot || !chimeSounded(host)) return;
            shot = true;
            galleryShot("title");
            host.at(host.nowMs() + 10).key(27);
        });
    }
    titleScreen(false);
}
}  // namespace

HANVELO_GALLERY_SCREEN("title", renderTitle);
