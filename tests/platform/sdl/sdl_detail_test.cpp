// The window host's pure parts: key translation, pointer motion in mickeys, the numbered print
// files and the speaker's square-wave renderer.
#include "platform/sdl/sdl_detail.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

using namespace sdl_detail;

namespace {

std::string ext(int scan) {
    return std::string{'\0', static_cast<char>(scan)};
}

TEST(SdlKeys, KeyPressesBecomeTheDosKeyStream) {
    struct Case {
        SDL_Keycode key;
        uint16_t mods;
        std::string bytes;
    };
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, "\r"},
        {SDLK_KP_ENTER, KMOD_NUM, "\r"},
        {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
        {SDLK_BACKSPACE, KMOD_NONE, "\b"},
        {SDLK_TAB, KMOD_NONE, "\t"},
        {SDLK_F1, KMOD_NONE, ext(59)},
        {SDLK_F2, KMOD_SHIFT, ext(60)},
        {SDLK_F10, KMOD_NONE, ext(68)},
        {SDLK_HOME, KMOD_NONE, ext(71)},
        {SDLK_UP, KMOD_NUM, ext(72)},
        {SDLK_PAGEUP, KMOD_NONE, ext(73)},
        {SDLK_LEFT, KMOD_NONE, ext(75)},
        {SDLK_RIGHT, KMOD_NONE, ext(77)},
        {SDLK_END, KMOD_NONE, ext(79)},
        {SDLK_DOWN, KMOD_NONE, ext(80)},
        {SDLK_PAGEDOWN, KMOD_NONE, ext(81)},
        {SDLK_INSERT, KMOD_NONE, ext(82)},
        {SDLK_DELETE, KMOD_NONE, ext(83)},
        // The keypad is a cursor block while Num Lock is off, digits (text input) while on.
        {SDLK_KP_7, KMOD_NONE, ext(71)},
        {SDLK_KP_8, KMOD_NONE, ext(72)},
        {SDLK_KP_5, KMOD_NONE, ext(76)},
        {SDLK_KP_3, KMOD_NONE, ext(81)},
        {SDLK_KP_0, KMOD_NONE, ext(82)},
        {SDLK_KP_PERIOD, KMOD_NONE, ext(83)},
        {SDLK_KP_5, KMOD_NUM, ""},
        // Characters come through text input; host keys never reach the program.
        {SDLK_a, KMOD_NONE, ""},
        {SDLK_1, KMOD_NONE, ""},
        {SDLK_RETURN, KMOD_LALT, ""},
        {SDLK_F10, KMOD_LCTRL, ""},
        {SDLK_PRINTSCREEN, KMOD_NONE, ""},
        {SDLK_p, KMOD_RCTRL, ""},
        {SDLK_F11, KMOD_NONE, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dosKeyBytes(c.key, c.mods), c.bytes) << "key " << c.key << " mods " << c.mods;
}

TEST(SdlKeys, HostKeysAndText) {
    EXPECT_EQ(hostKey(SDLK_RETURN, KMOD_LALT), HostKey::ToggleFullScreen);
    EXPECT_EQ(hostKey(SDLK_KP_ENTER, KMOD_RALT), HostKey::ToggleFullScreen);
    EXPECT_EQ(hostKey(SDLK_F10, KMOD_LCTRL), HostKey::ReleasePointer);
    EXPECT_EQ(hostKey(SDLK_PRINTSCREEN, KMOD_NONE), HostKey::PrintScreen);
    EXPECT_EQ(hostKey(SDLK_p, KMOD_LCTRL), HostKey::PrintScreen);
    EXPECT_EQ(hostKey(SDLK_p, KMOD_LCTRL | KMOD_LALT), HostKey::None);
    EXPECT_EQ(hostKey(SDLK_p, KMOD_NONE), HostKey::None);
    EXPECT_EQ(hostKey(SDLK_RETURN, KMOD_NONE), HostKey::None);

    // German letters arrive as their code page 437 bytes; what the code page lacks is dropped.
    EXPECT_EQ(dosTextBytes("W\xC3\xA4hle \xC3\x9F\xE2\x82\xAC!"), "W\x84hle \xE1!");
    EXPECT_EQ(dosTextBytes("\xC3\x9C\xC3\xB6"), "\x9A\x94");
}

TEST(SdlPointer, MickeysMoveByEightOverRatioWithCarriedFractions) {
    for (int ratio : {3, 5, 8, 16}) {
        MickeyAxis axis{100, 0};
        for (int n = 1; n <= 40; ++n) {
            axis.move(1, ratio, 639);
            ASSERT_EQ(axis.position, 100 + 8 * n / ratio) << "ratio " << ratio << " step " << n;
        }
        // Back by the same amount of hand motion: exactly where it started, no drift.
        for (int n = 0; n < 40; ++n) axis.move(-1, ratio, 639);
        EXPECT_EQ(axis.position, 100) << "ratio " << ratio;
    }
    MickeyAxis fast{0, 0};
    fast.move(7, 8, 479);
    EXPECT_EQ(fast.position, 7);  // default ratio: one mickey, one pixel
}

TEST(SdlPointer, StaysOnScreenAndLeavesTheEdgeAtOnce) {
    MickeyAxis axis{10, 0};
    axis.move(-1000, 8, 639);
    EXPECT_EQ(axis.position, 0);
    axis.move(1, 8, 639);
    EXPECT_EQ(axis.position, 1);  // no debt piled up beyond the edge
    axis.move(100000, 3, 639);
    EXPECT_EQ(axis.position, 639);
    axis.move(-1, 8, 639);
    EXPECT_EQ(axis.position, 638);
    axis.move(5, 0, 639);  // a nonsense ratio behaves as 1, never divides by zero
    EXPECT_EQ(axis.position, 639);
}

TEST(SdlPicture, LetterboxAndCoordinates) {
    // Whole factors in windows and full screens of common sizes; filling as large as fits.
    struct Case {
        int w, h;
        Letterbox whole, fill;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}, {0, 0, 1280, 960}},
        {1000, 480, {180, 0, 640, 480}, {180, 0, 640, 480}},
        {1279, 959, {319, 239, 640, 480}, {0, 0, 1278, 959}},
        {1366, 768, {363, 144, 640, 480}, {171, 0, 1024, 768}},
        {1920, 1080, {320, 60, 1280, 960}, {240, 0, 1440, 1080}},
        {2560, 1440, {320, 0, 1920, 1440}, {320, 0, 1920, 1440}},
        {3840, 2160, {640, 120, 2560, 1920}, {480, 0, 2880, 2160}},
        {800, 1000, {80, 260, 640, 480}, {0, 200, 800, 600}},
        {320, 240, {0, 0, 320, 240}, {0, 0, 320, 240}},  // smaller than the picture
        {0, 480, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (const Scaling scaling : {Scaling::Whole, Scaling::Fill}) {
            const Letterbox box = letterbox(c.w, c.h, scaling);
            const Letterbox& want = scaling == Scaling::Whole ? c.whole : c.fill;
            EXPECT_EQ(std::make_tuple(box.x, box.y, box.w, box.h),
                      std::make_tuple(want.x, want.y, want.w, want.h))
                << c.w << " x " << c.h << (scaling == Scaling::Whole ? " whole" : " fill");
        }
    }
    EXPECT_EQ(windowToScreen(1, 0, 1280, 640), 0);
    EXPECT_EQ(windowToScreen(2, 0, 1280, 640), 1);
    EXPECT_EQ(windowToScreen(1279, 0, 1280, 640), 639);
    EXPECT_EQ(windowToScreen(239, 240, 1440, 640), 0);  // on the bar: the nearest edge
    EXPECT_EQ(windowToScreen(5000, 240, 1440, 640), 639);
    for (int size : {640, 1000, 1280, 1440})
        for (int s = 0; s < 640; ++s)
            ASSERT_EQ(windowToScreen(screenToWindow(s, 7, size, 640), 7, size, 640), s)
                << "box " << size << " pixel " << s;
}

TEST(SdlPicture, EveryPicturePixelKeepsItsWidth) {
    // Whole factors: every picture pixel is the same number of window pixels. Filling a
    // screen: every picture pixel is the whole factor's or one less pure window pixels wide,
    // and two of them meet in at most one window pixel that mixes them (below twice the size,
    // two mixed pixels may follow each other).
    for (const int size : {640, 1280, 1024, 1440, 1920, 2880}) {
        for (const Scaling scaling : {Scaling::Whole, Scaling::Fill}) {
            const int box = scaling == Scaling::Whole ? size / 640 * 640 : size;
            const std::vector<Tap> taps = scaleTaps(640, box, scaling);
            ASSERT_EQ(taps.size(), static_cast<std::size_t>(box));
            std::vector<int> pure(640, 0);
            int mixedInARow = 0;
            for (const Tap& t : taps) {
                if (t.weight == 0) {
                    ++pure[static_cast<std::size_t>(t.first)];
                    mixedInARow = 0;
                } else {
                    EXPECT_EQ(t.second, t.first + 1) << size;
                    EXPECT_LE(++mixedInARow, size >= 1280 ? 1 : 2) << size;
                }
            }
            const int whole = size / 640;
            for (int p = 0; p < 640; ++p) {
                if (scaling == Scaling::Whole) {
                    ASSERT_EQ(pure[static_cast<std::size_t>(p)], whole) << size << " pixel " << p;
                } else {
                    ASSERT_GE(pure[static_cast<std::size_t>(p)], std::max(whole - 1, 0))
                        << size << " pixel " << p;
                    ASSERT_LE(pure[static_cast<std::size_t>(p)], whole + 1) << size;
                }
            }
        }
    }
}

TEST(SdlPicture, PainterScalesRepaintsChangesAndDrawsThePointerOverThePicture) {
    std::vector<uint8_t> frame(640 * 480, 15);
    uint32_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = 100 + i;
    const uint32_t black = 1, white = 2;
    std::vector<uint32_t> window(1280 * 960, 0);
    auto at = [&window](int x, int y) { return window[static_cast<std::size_t>(y) * 1280 + x]; };
    FramePainter painter;
    painter.resize(1280, 960);
    auto paint = [&](bool pointer, int x, int y) {
        return painter.paint(frame.data(), palette, black, white, pointer, x, y,
                             reinterpret_cast<uint8_t*>(window.data()), 1280 * 4);
    };
    using Runs = std::vector<std::pair<int, int>>;

    EXPECT_EQ(paint(false, 0, 0), (Runs{{0, 960}}));
    EXPECT_EQ(at(0, 0), 115u);
    EXPECT_EQ(paint(false, 0, 0), Runs{});  // nothing changed, nothing painted

    frame[20 * 640 + 10] = 4;  // one pixel: two window rows, a 2 x 2 block
    EXPECT_EQ(paint(false, 0, 0), (Runs{{40, 42}}));
    EXPECT_EQ(at(20, 40), 104u);
    EXPECT_EQ(at(21, 41), 104u);
    EXPECT_EQ(at(22, 40), 115u);

    // The pointer at (100, 100): its tip black, its inside white, scaled like the picture.
    EXPECT_EQ(paint(true, 100, 100), (Runs{{200, 238}}));
    EXPECT_EQ(at(200, 200), black);
    EXPECT_EQ(at(202, 204), white);
    EXPECT_EQ(at(203, 205), white);
    EXPECT_EQ(at(224, 200), 115u);  // right of the arrow's first row
    EXPECT_EQ(frame[100 * 640 + 100], 15);

    // Moved: both places repainted, the old one shows the picture again.
    EXPECT_EQ(paint(true, 100, 110), (Runs{{200, 258}}));
    EXPECT_EQ(at(200, 200), 115u);
    EXPECT_EQ(at(200, 220), black);
    // Hidden: only the picture.
    EXPECT_EQ(paint(false, 100, 110), (Runs{{220, 258}}));
    EXPECT_EQ(at(200, 220), 115u);

    // A wider window: black bars left and right, everything painted.
    window.assign(1000 * 480, 0);
    painter.resize(1000, 480);
    EXPECT_EQ(painter.paint(frame.data(), palette, black, white, false, 0, 0,
                            reinterpret_cast<uint8_t*>(window.data()), 1000 * 4),
              (Runs{{0, 480}}));
    EXPECT_EQ(window[0], black);
    EXPECT_EQ(window[179], black);
    EXPECT_EQ(window[180], 115u);
    EXPECT_EQ(window[180 + 640], black);
}

TEST(SdlPicture, FillingMixesOnlyWherePicturePixelsMeet) {
    // A one-pixel black column on white, filling 1440 x 1080 (2.25 window pixels a picture
    // pixel): column 10 covers window columns 22.5 ... 24.75, so 22 is half black, 23 black,
    // 24 three quarters black, and the columns beside them white.
    std::vector<uint8_t> frame(640 * 480, 15);
    for (int y = 0; y < 480; ++y) frame[static_cast<std::size_t>(y) * 640 + 10] = 0;
    uint32_t palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = 0xFF000000u | (i == 0 ? 0u : 0xFFFFFFu);
    std::vector<uint32_t> window(1440 * 1080, 0);
    FramePainter painter;
    painter.setFill(true);
    painter.resize(1440, 1080);
    painter.paint(frame.data(), palette, 0xFF000000u, 0xFFFFFFFFu, false, 0, 0,
                  reinterpret_cast<uint8_t*>(window.data()), 1440 * 4);
    ASSERT_EQ(painter.box().x, 0);
    const uint32_t* row = window.data() + 500 * 1440;
    auto grey = [&](int x) {
        const uint32_t c = row[x];
        EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF) << x;  // every channel alike, alpha kept
        EXPECT_EQ(c >> 24, 0xFFu) << x;
        return static_cast<int>(c & 0xFF);
    };
    EXPECT_EQ(grey(21), 255);
    EXPECT_NEAR(grey(22), 128, 3);
    EXPECT_EQ(grey(23), 0);
    EXPECT_NEAR(grey(24), 64, 3);
    EXPECT_EQ(grey(25), 255);
}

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

TEST(SdlPrint, NewNumberedFilesNeverOverwrite) {
    char pattern[] = "/tmp/hanvelo-print-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::ofstream(dir + "/hanvelo-0001.png") << "keep";
    std::ofstream(dir + "/hanvelo-0003.png") << "keep too";

    std::string path;
    EXPECT_EQ(createPrintFile(dir, 1, path), 2);
    EXPECT_EQ(path, dir + "/hanvelo-0002.png");
    EXPECT_EQ(createPrintFile(dir, 1, path), 4);
    EXPECT_EQ(path, dir + "/hanvelo-0004.png");
    EXPECT_EQ(createPrintFile(dir, 5, path), 5);

    std::ifstream first(dir + "/hanvelo-0001.png");
    std::string content;
    std::getline(first, content);
    EXPECT_EQ(content, "keep");
    EXPECT_EQ(std::filesystem::file_size(dir + "/hanvelo-0003.png"), 8u);

    EXPECT_EQ(createPrintFile(dir + "/missing", 1, path), -1);
    std::filesystem::remove_all(dir);
}

// --- Speaker -----------------------------------------------------------------------------

constexpr int kRate = 48000;
constexpr int kMarginMs = 30;

// Renders seconds of sound in odd-sized chunks, as an audio device asks for it.
std::vector<int16_t> renderSeconds(ToneRenderer& r, double seconds) {
    std::vector<int16_t> out(static_cast<std::size_t>(seconds * kRate));
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t n = std::min<std::size_t>(333, out.size() - done);
        r.render(out.data() + done, n);
        done += n;
    }
    return out;
}

// Runs of sound and silence: (first sample, length, sounding).
struct Run {
    std::size_t start, length;
    bool sound;
};
std::vector<Run> runs(const std::vector<int16_t>& s) {
    std::vector<Run> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool sound = s[i] != 0;
        if (out.empty() || out.back().sound != sound)
            out.push_back({i, 1, sound});
        else
            ++out.back().length;
    }
    return out;
}

// Frequency in a stretch of samples, from its sign changes.
double frequency(const std::vector<int16_t>& s, std::size_t from, std::size_t count) {
    int changes = 0;
    for (std::size_t i = from + 1; i < from + count; ++i)
        if ((s[i] > 0) != (s[i - 1] > 0)) ++changes;
    return changes / 2.0 / (static_cast<double>(count) / kRate);
}

TEST(SdlSpeaker, ChimeStepsAndGapsComeOutToTheSample) {
    ToneRenderer r(kRate, 6000, kMarginMs);
    const uint64_t t0 = 5'000'000;  // program time of the first change
    r.schedule(t0, 523);
    r.schedule(t0 + 40'000, 880);
    r.schedule(t0 + 80'000, 1024);
    r.schedule(t0 + 120'000, 0);
    r.schedule(t0 + 125'000, 512);  // after a 5 ms gap
    r.schedule(t0 + 375'000, 0);
    const auto sound = renderSeconds(r, 1.0);
    const auto parts = runs(sound);
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[1].start, static_cast<std::size_t>(kMarginMs * kRate / 1000));
    EXPECT_EQ(parts[1].length, 120u * kRate / 1000);  // the chime: 120 ms
    EXPECT_EQ(parts[2].length, 5u * kRate / 1000);    // the gap: 5 ms
    EXPECT_EQ(parts[3].length, 250u * kRate / 1000);  // the warning tone: 250 ms
    const std::size_t step = 40 * kRate / 1000;
    EXPECT_NEAR(frequency(sound, parts[1].start, step), 523, 15);
    EXPECT_NEAR(frequency(sound, parts[1].start + step, step), 880, 15);
    EXPECT_NEAR(frequency(sound, parts[1].start + 2 * step, step), 1024, 15);
    EXPECT_NEAR(frequency(sound, parts[3].start, parts[3].length), 512, 5);
}

TEST(SdlSpeaker, LateChangesStillSoundAndLongSilencesStartAfresh) {
    ToneRenderer r(kRate, 6000, kMarginMs);
    renderSeconds(r, 0.5);  // the device ran before the first tone
    r.schedule(1'000'000, 440);
    r.schedule(1'100'000, 0);
    auto sound = renderSeconds(r, 0.2);
    auto parts = runs(sound);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].start, static_cast<std::size_t>(kMarginMs * kRate / 1000));
    EXPECT_EQ(parts[1].length, 100u * kRate / 1000);

    // The device got far ahead of the program clock (it played on while the program was
    // stopped): a change that falls into rendered time is placed after it, never dropped.
    renderSeconds(r, 3.0);
    r.schedule(1'200'000, 660);
    r.schedule(1'260'000, 0);
    sound = renderSeconds(r, 0.2);
    parts = runs(sound);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].start, static_cast<std::size_t>(kMarginMs * kRate / 1000));
    EXPECT_EQ(parts[1].length, 60u * kRate / 1000);
}

TEST(SdlSpeaker, HostWarningSoundsOverTheProgramTone) {
    ToneRenderer r(kRate, 6000, kMarginMs);
    r.schedule(0, 440);
    r.overlay(100'000, 250, 512);
    const auto sound = renderSeconds(r, 0.6);
    const std::size_t ms = kRate / 1000;
    const std::size_t start = kMarginMs * ms;
    EXPECT_NEAR(frequency(sound, start, 100 * ms), 440, 10);
    EXPECT_NEAR(frequency(sound, start + 100 * ms, 250 * ms), 512, 5);
    EXPECT_NEAR(frequency(sound, start + 350 * ms, 200 * ms), 440, 10);  // the program's tone again
}

}  // namespace
