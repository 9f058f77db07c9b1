// The text conversions on arbitrary bytes: UTF-8 and code page 437 both ways, the window
// host's typed text and keys, the pictures-folder parser, and the key stream read as KeyCodes
// and as a typed line.
//
// Invariants: every code page 437 text comes back from UTF-8 unchanged; the UTF-8 decoder
// always moves on and never past the end; typed text never puts a control byte (which could
// start an extended key) into the key stream; a key gives nothing, one control byte or 0 and a
// scan code; the pictures folder is absolute, one line, without a trailing slash; KeyCodes are
// the stream's bytes, 1000 + scan code after a 0; a typed line holds at most 39 characters and
// is ended by the first Enter or Esc.
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "input/keys.h"
#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "platform/host/scripted_host.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/print_files.h"
#include "widgets/text.h"

namespace {
void checkCodePage(std::string_view bytes) {
    FUZZ_CHECK(cp437::fromUtf8(cp437::toUtf8(bytes)) == bytes);

    std::size_t i = 0;
    std::size_t steps = 0;
    while (i < bytes.size()) {
        const std::size_t before = i;
        const char32_t cp = cp437::decodeUtf8(bytes, i);
        FUZZ_CHECK(i > before && i <= bytes.size());
        FUZZ_CHECK(cp == 0xFFFFFFFF || cp <= 0x1FFFFF);
        ++steps;
    }
    FUZZ_CHECK(steps <= bytes.size());
    FUZZ_CHECK(cp437::fromUtf8(bytes).size() <= bytes.size());
}

void checkTypedText(std::string_view utf8) {
    const std::string typed = sdl_detail::dosTextBytes(utf8);
    FUZZ_CHECK(typed.size() <= utf8.size());
    for (char c : typed) {
        const auto byte = static_cast<unsigned char>(c);
        FUZZ_CHECK(byte >= 32 && byte != 127, "typed text gave byte %d", byte);
    }
    // Code page 437 text typed as its UTF-8 comes through whole, less its control bytes.
    std::string printable(utf8);
    std::erase_if(printable, [](char c) {
        return static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127;
    });
    FUZZ_CHECK(sdl_detail::dosTextBytes(cp437::toUtf8(utf8)) == printable);
}

void checkKey(fuzz::Input& in) {
    const int32_t key = static_cast<int32_t>(in.le16() | static_cast<uint32_t>(in.le16()) << 16);
    const uint16_t modifiers = in.le16();
    const std::string bytes = sdl_detail::dosKeyBytes(key, modifiers);
    FUZZ_CHECK(bytes.size() <= 2);
    if (bytes.size() == 1) FUZZ_CHECK(std::strchr("\r\x1b\b\t", bytes[0]) != nullptr);
    if (bytes.size() == 2) FUZZ_CHECK(bytes[0] == 0 && bytes[1] != 0);
}

void checkPicturesFolder(std::string_view file) {
    const std::string dir = sdl_detail::picturesDirFromUserDirs(file, "/home/learner");
    if (dir.empty()) return;
    FUZZ_CHECK(dir.front() == '/', "%s", dir.c_str());
    FUZZ_CHECK(dir.find('\n') == std::string::npos);
    FUZZ_CHECK(dir.size() == 1 || dir.back() != '/');
    FUZZ_CHECK(sdl_detail::picturesDirFromUserDirs(file, "").empty() || dir.front() == '/');
}

// The key stream read as KeyCodes, against the stream itself.
void checkKeyCodes(std::string_view stream) {
    ScriptedHost host;
    setHost(&host);
    host.type(stream);
    std::size_t i = 0;
    while (i < stream.size()) {
        const auto byte = static_cast<unsigned char>(stream[i]);
        if (byte == 0 && i + 1 == stream.size()) break;  // a 0 with no scan code after it
        const KeyCode code = readKeyCode();
        if (byte == 0) {
            FUZZ_CHECK(code == 1000 + static_cast<unsigned char>(stream[i + 1]));
            i += 2;
        } else {
            FUZZ_CHECK(code == byte);
            ++i;
        }
    }
    setHost(nullptr);
}

// The stream typed into the line input, with Enter after it.
void checkLineInput(std::string_view stream) {
    ScriptedHost host;
    setHost(&host);
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    host.type(stream).key(13).key(13);
    moveto(100, 100);
    char buffer[40];
    std::memset(buffer, 0x55, sizeof buffer);
    int result = -1;
    try {
        result = inputLine(buffer);
    } catch (const ScriptExhausted&) {
        // The stream ended in a 0 that took the first Enter as its scan code and the second
        // one ended the line; nothing more can be waiting.
        FUZZ_CHECK(false, "the line input waited past two Enter keys");
    }
    FUZZ_CHECK(std::memchr(buffer, 0, sizeof buffer) != nullptr);
    FUZZ_CHECK(std::strlen(buffer) <= 39);
    // The first Enter or Esc that is not the scan code of an extended key ends the line.
    int expected = 0;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const auto byte = static_cast<unsigned char>(stream[i]);
        if (byte == 0) {
            ++i;
            continue;
        }
        if (byte == 13 || byte == 27) {
            expected = byte == 13 ? 0 : 1;
            break;
        }
    }
    FUZZ_CHECK(result == expected);
    for (const char* c = buffer; *c != 0; ++c) {
        FUZZ_CHECK(*c != 8 && *c != 13 && *c != 27);
    }
    closegraph();
    setHost(nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkCodePage(text);
    checkTypedText(text);
    checkPicturesFolder(text);
    fuzz::Input in(data, size);
    checkKey(in);
    if (size <= 256) {
        checkKeyCodes(text);
        checkLineInput(text);
    }
    return 0;
}
