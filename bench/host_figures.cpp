// Measures the window host's figures in a real window (run it under Xvfb, see
// host_figures.sh):
//   bench_host_figures idle [seconds]   CPU while a screen polls keys and mouse
//   bench_host_figures waits            runs of 1 ms waits and long waits against their length
//   bench_host_figures latency [count]  input event to the presented frame that shows it
//   bench_host_figures sound FILE       tone and gap lengths in the rendered sound; FILE is the
//                                       output of SDL's disk audio driver (SDL_AUDIODRIVER=disk,
//                                       SDL_DISKAUDIOFILE=FILE, set by the caller)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "input/keys.h"
#include "input/mouse.h"
#include "input/tones.h"
#include "platform/graphics/graphics.h"
#include "platform/sdl/sdl_host.h"

namespace {

SdlHost sdl;

bool startGraphics() {
    setHost(&sdl);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    if (graphresult() != grOk) {
        std::printf("graphics error: %s\n", grapherrormsg(graphresult()));
        return false;
    }
    int buttons = 0;
    sdl.mouseReset(buttons);
    return true;
}

void drawPage() {
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    setcolor(BLACK);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(20, 20, "host figures");
}

double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

int idle(double seconds) {
    drawPage();
    mouseShow();
    // Let the first present and the window's start-up settle.
    const uint64_t settle = sdl.nowUs() + 500000;
    while (sdl.nowUs() < settle) keyWaiting();
    const double cpu0 = cpuSeconds();
    const uint64_t t0 = sdl.nowUs();
    const uint64_t end = t0 + static_cast<uint64_t>(seconds * 1e6);
    long polls = 0;
    int16_t x = 0, y = 0;
    while (sdl.nowUs() < end) {
        // The shape of a menu's loop: key test, button test, pointer position.
        if (keyWaiting()) readKeyByte();
        mouseAnyDown();
        mouseGetPosition(x, y);
        ++polls;
    }
    const double wall = static_cast<double>(sdl.nowUs() - t0) / 1e6;
    const double cpu = cpuSeconds() - cpu0;
    std::printf("idle polling: %.1f s, %ld loop passes, CPU %.2f %% of one core\n", wall, polls,
                100.0 * cpu / wall);
    return 0;
}

// A run of waits against its nominal length.
void waitRun(const char* name, int count, int ms, bool draw) {
    const uint64_t t0 = sdl.nowUs();
    for (int i = 0; i < count; ++i) {
        if (draw) {  // like a stroke animation: one painted cell a wait
            setfillstyle(SOLID_FILL, (i / 640) % 2 == 0 ? BLACK : WHITE);
            bar((i * 2) % 640, 200, (i * 2) % 640 + 1, 201);
        }
        sdl.waitMs(ms);
    }
    const double took = static_cast<double>(sdl.nowUs() - t0) / 1000.0;
    const double nominal = static_cast<double>(count) * ms;
    std::printf("%-34s nominal %8.1f ms, took %8.2f ms, off by %+6.3f %%\n", name, nominal, took,
                100.0 * (took - nominal) / nominal);
}

int waits() {
    drawPage();
    sdl.waitMs(200);
    waitRun("1 ms x 1000, painting each", 1000, 1, true);
    waitRun("1 ms x 3000", 3000, 1, false);
    waitRun("5 ms x 400", 400, 5, false);
    waitRun("40 ms x 50", 50, 40, false);
    waitRun("250 ms x 8", 8, 250, false);
    waitRun("1500 ms x 2", 2, 1500, false);
    return 0;
}

int latency(int count) {
    drawPage();
    sdl.waitMs(300);
    std::atomic<uint64_t> pushedAt{0};
    uint32_t drawnVersion = 0;
    bool awaiting = false;
    uint64_t shownAt = 0;
    // Notes when the frame drawn for the awaited key went to the screen.
    struct Watch : SdlProbe {
        uint32_t& drawn;
        bool& awaiting;
        uint64_t& shownAt;
        Watch(uint32_t& d, bool& a, uint64_t& s) : drawn(d), awaiting(a), shownAt(s) {}
        void presented(uint64_t timeUs, uint32_t version) override {
            if (awaiting && version == drawn) {
                shownAt = timeUs;
                awaiting = false;
            }
        }
    } watch(drawnVersion, awaiting, shownAt);
    sdl.setProbe(&watch);
    std::vector<double> pushed, xtest;
    for (int round = 0; round < 2 * count; ++round) {
        const bool viaX = round >= count;  // second half: a real X key event from xdotool
        if (round == count && std::system("xdotool search --onlyvisible --name '^HANVELO$' "
                                          "mousemove --window %1 5 5 windowfocus %1") != 0)
            std::puts("could not focus the window for xdotool");
        std::thread typist([&, round, viaX] {
            std::this_thread::sleep_for(std::chrono::milliseconds(60 + (round * 37) % 90));
            pushedAt = sdl.nowUs();
            if (viaX) {
                if (std::system("xdotool key a") != 0) std::puts("xdotool failed");
            } else {
                SdlProbe::typeText("a");
            }
        });
        // A screen's loop: poll until the key is there, draw its effect, poll on.
        while (!keyWaiting()) {
        }
        readKeyByte();
        setfillstyle(SOLID_FILL, round % 2 == 0 ? LIGHTBLUE : YELLOW);
        bar(100, 100, 300, 300);
        drawnVersion = frameVersion();
        awaiting = true;
        while (awaiting) keyWaiting();
        typist.join();
        (viaX ? xtest : pushed).push_back(static_cast<double>(shownAt - pushedAt) / 1000.0);
        sdl.waitMs(20);
    }
    sdl.setProbe(nullptr);
    for (auto* set : {&pushed, &xtest}) {
        std::sort(set->begin(), set->end());
        double sum = 0;
        for (double v : *set) sum += v;
        std::printf(
            "event to present (%s): mean %.2f ms, median %.2f ms, max %.2f ms (%zu events)\n",
            set == &pushed ? "event pushed onto the queue" : "X key event from xdotool",
            sum / static_cast<double>(set->size()), (*set)[set->size() / 2], set->back(),
            set->size());
    }
    return 0;
}

// Runs of sound and silence in 16-bit mono samples.
struct Run {
    std::size_t start, length;
    bool sound;
};

int sound(const char* file) {
    drawPage();
    sdl.waitMs(300);
    // successChime 120 ms, 100 ms rest, two warning tones back to back, then notes with 5 ms
    // gaps as the music plays them.
    std::vector<std::pair<bool, double>> expected;  // (sounding, ms)
    successChime();
    expected.push_back({true, 120});
    sdl.waitMs(100);
    expected.push_back({false, 100});
    warningTone();
    warningTone();
    expected.push_back({true, 500});  // no gap between them beyond the caller's own time
    sdl.waitMs(50);
    expected.push_back({false, 50});
    for (int i = 0; i < 20; ++i) {
        sdl.toneOn(440 + 20 * i);
        sdl.waitMs(95);
        sdl.toneOff();
        sdl.waitMs(5);
        expected.push_back({true, 95});
        expected.push_back({false, 5});
    }
    sdl.waitMs(300);  // let the device render the end
    closegraph();

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    std::vector<Run> runs;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool on = samples[i] != 0;
        if (runs.empty() || runs.back().sound != on)
            runs.push_back({i, 1, on});
        else
            ++runs.back().length;
    }
    if (!runs.empty() && !runs.front().sound) runs.erase(runs.begin());  // silence before
    constexpr double kRate = 48000.0;
    double worst = 0;
    std::size_t compared = 0;
    for (std::size_t i = 0; i < expected.size() && i < runs.size(); ++i) {
        if (i + 1 == expected.size()) break;  // the final silence runs to the end of the file
        const double ms = static_cast<double>(runs[i].length) * 1000.0 / kRate;
        worst = std::max(worst, std::fabs(ms - expected[i].second));
        ++compared;
        if (runs[i].sound != expected[i].first) {
            std::printf("run %zu: sound/silence out of order\n", i);
            return 1;
        }
    }
    std::printf(
        "rendered sound: %zu samples, %zu runs (%zu expected), %zu compared, worst "
        "deviation %.3f ms\n",
        samples.size(), runs.size(), expected.size(), compared, worst);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what != "idle" && what != "waits" && what != "latency" && what != "sound") {
        std::puts("usage: bench_host_figures idle [s] | waits | latency [n] | sound FILE");
        return 2;
    }
    if (what == "sound" && argc < 3) {
        std::puts("sound needs the disk audio file");
        return 2;
    }
    if (!startGraphics()) return 1;
    int rc = 0;
    if (what == "idle") rc = idle(argc > 2 ? std::atof(argv[2]) : 5.0);
    if (what == "waits") rc = waits();
    if (what == "latency") rc = latency(argc > 2 ? std::atoi(argv[2]) : 40);
    if (what == "sound") return sound(argv[2]);
    closegraph();
    return rc;
}
