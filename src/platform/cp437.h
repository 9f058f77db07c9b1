// Code page 437, the code page of every screen text and of the data files.
//
// Screen texts stay readable UTF-8 in the source and are converted while compiling:
//     outtextxy(10, 10, "Wählen Sie bitte:"_cp);
// A character that code page 437 lacks stops the compilation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// Unicode code points of the bytes 0x80 ... 0xFF.
inline constexpr char32_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page 437 byte of a code point, or -1 when the code page lacks it. Control
// characters and ASCII map to themselves.
constexpr int fromCodePoint(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    for (int i = 0; i < 128; ++i) {
        if (kUpperHalf[i] == cp) return 0x80 + i;
    }
    return -1;
}

// The code point of a code page 437 byte (ASCII and control bytes as themselves).
constexpr char32_t toCodePoint(uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : kUpperHalf[byte - 0x80];
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns 0xFFFFFFFF on a malformed
// sequence (and advances by one byte).
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    int extra = b0 < 0x80           ? 0
                : (b0 >> 5) == 0x6  ? 1
                : (b0 >> 4) == 0xE  ? 2
                : (b0 >> 3) == 0x1E ? 3
                                    : -1;
    if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFFFFFF;
    }
    char32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += 1 + extra;
    return cp;
}

// Run-time conversion (keyboard text input, data builder): characters code page 437 lacks
// are dropped.
inline std::string fromUtf8(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const int byte = fromCodePoint(decodeUtf8(text, i));
        if (byte >= 0) out.push_back(static_cast<char>(byte));
    }
    return out;
}

// Code page 437 bytes back to UTF-8 (tests, console messages).
inline std::string toUtf8(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const char32_t cp = toCodePoint(static_cast<uint8_t>(c));
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

template <std::size_t N>
struct Text {
    char bytes[N]{};
};

// Called only when a literal holds a character outside code page 437: not a constant
// expression, so the compilation stops here.
inline void characterNotInCodePage437() {}

template <Utf8Literal S>
consteval auto convert() {
    constexpr std::size_t n = sizeof(S.bytes);
    Text<n> out{};
    std::string_view in(S.bytes, n - 1);
    std::size_t i = 0, o = 0;
    while (i < in.size()) {
        const int byte = fromCodePoint(decodeUtf8(in, i));
        if (byte < 0) characterNotInCodePage437();
        out.bytes[o++] = static_cast<char>(byte);
    }
    out.bytes[o] = 0;
    return out;
}

template <Utf8Literal S>
struct Storage {
    static constexpr auto value = convert<S>();
};

}  // namespace cp437

// "Grüße"_cp is a NUL-terminated code page 437 string with static storage.
template <cp437::Utf8Literal S>
constexpr const char* operator""_cp() {
    return cp437::Storage<S>::value.bytes;
}
