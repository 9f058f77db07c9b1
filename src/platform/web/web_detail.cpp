/*
 * Turns browser input, tone changes and frame buffers into the forms the DOS-style program and the
 * page exchange, without calling the browser itself. Key events become stream bytes through
 * stateless functions. Pointer events pass one filter for position and one latch for buttons, with
 * a change flag the host collects afterwards. Tone times and changed picture rows each depend on
 * what the previous call stored, so those calls must come in program order.
 */
#include "platform/web/web_detail.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/graphics/graphics.h"
#include "platform/host/host.h"

namespace web_detail {

namespace {
// Enter, stored as -13, gives the single byte 13; F1, stored as 59, gives the two bytes 0 and 59.
struct NamedKey {
    std::string_view name;
    int scanCode;  // 0 followed by this; or, with scanCode < 0, the byte -scanCode alone
};

// KeyboardEvent.key names of the keys the program reads besides typed characters. Every other
// key (Tab, F3 ... F12, the cursor keys) stays the browser's: Tab moves the focus on, F5
// reloads, F6 reaches the address bar.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", -13}, {"Escape", -27}, {"Backspace", -8}, {"F1", 59}, {"F2", 60},
};

// The key value is one character (one UTF-8 sequence), not a key name.
bool isOneCharacter(std::string_view key) {
    // Decoding must consume the whole string: "Enter" decodes to E with i at 1 of 5, so it counts
    // as a name.
    if (key.empty()) return false;
    std::size_t i = 0;
    const char32_t cp = cp437::decodeUtf8(key, i);
    return cp != 0xFFFFFFFF && i == key.size();
}
}  // namespace

std::string dosKeyBytes(std::string_view key, unsigned modifiers) {
    if (hostKey(key, modifiers) != HostKey::None) return {};
    if ((modifiers & kMeta) != 0) return {};
    const bool ctrl = (modifiers & kCtrl) != 0;
    const bool alt = (modifiers & kAlt) != 0;
    if (isOneCharacter(key)) {
        if (ctrl != alt) return {};  // a shortcut; Ctrl with Alt is AltGr, which types
        std::string bytes = cp437::fromUtf8(key);
        // The cast matters where char is signed: code page 437 bytes above 127 would otherwise
        // compare as negative and be dropped.
        if (bytes.size() != 1 || static_cast<unsigned char>(bytes[0]) < 32 || bytes[0] == 127)
            return {};
        return bytes;
    }
    if (ctrl || alt) return {};  // browser shortcuts (Alt+Left, Ctrl+Tab) stay the browser's
    for (const NamedKey& k : kNamedKeys) {
        if (k.name != key) continue;
        if (k.scanCode < 0) return std::string(1, static_cast<char>(-k.scanCode));
        // The braces build a string of exactly two bytes; a C string would end at the leading
        // zero.
        return std::string{'\0', static_cast<char>(k.scanCode)};
    }
    return {};
}

HostKey hostKey(std::string_view key, unsigned modifiers) {
    const bool ctrl = (modifiers & kCtrl) != 0;
    const bool alt = (modifiers & kAlt) != 0;
    if (key == "PrintScreen") return HostKey::PrintScreen;
    // With Alt also down this is AltGr, so the key goes on to dosKeyBytes as a typed character.
    if (ctrl && !alt && (key == "p" || key == "P")) return HostKey::PrintScreen;
    return HostKey::None;
}

bool pageKeepsKey(std::string_view key, unsigned modifiers) {
    return hostKey(key, modifiers) != HostKey::None || !dosKeyBytes(key, modifiers).empty();
}

void PointerInput::place(double x, double y, Step step) {
    const pointer_filter::Point raw{std::clamp(x, 0.0, kScreenWidth - 1.0),
                                    std::clamp(y, 0.0, kScreenHeight - 1.0)};
    const pointer_filter::Point before = filter_.position();
    switch (step) {
        case Step::Move:
            filter_.move(raw);
            break;
        case Step::Press:
            filter_.press(raw);
            break;
        case Step::Release:
            filter_.release(raw);
            break;
    }
    const pointer_filter::Point after = filter_.position();
    latch_.move(after);
    // The flag is only ever set here, so a batch of events keeps its change until takeChanged().
    if (after.x != before.x || after.y != before.y) changed_ = true;
}

// Leaves changed_ alone, since the move came from the program and is not input. Held buttons stay
// held.
void PointerInput::moveTo(double x, double y) {
    filter_.place(
        {std::clamp(x, 0.0, kScreenWidth - 1.0), std::clamp(y, 0.0, kScreenHeight - 1.0)});
    latch_.place(filter_.position());
}

bool PointerInput::accepts(int id) const {
    return contactId_ < 0 || contactId_ == id;
}

namespace {
// A button without a bit gives 0, which down() and up() treat as plain movement.
int mouseButtonBit(int button) {
    switch (button) {
        case 0:
            return kMouseLeft;
        case 1:
            return 4;
        case 2:
            return kMouseRight;
        default:
            return 0;
    }
}
}  // namespace

void PointerInput::down(int id, PointerKind kind, int button, double x, double y) {
    if (!accepts(id)) return;
    int bit = kMouseLeft;
    if (kind == PointerKind::Mouse) {
        bit = mouseButtonBit(button);
    } else {
        // Only a pen or finger claims the pointer; a held mouse button does not lock others out.
        contactId_ = id;
    }
    // The position settles before the latch records the press, so the press carries the filtered
    // point of this event.
    place(x, y, bit != 0 ? Step::Press : Step::Move);
    if (bit == 0) return;
    held_ |= bit;
    latch_.press(bit, filter_.position());
    changed_ = true;
}

void PointerInput::move(int id, PointerKind kind, double x, double y) {
    if (!accepts(id)) return;
    // A finger moves the pointer only while it touches; a pen also while it hovers.
    if (kind == PointerKind::Touch && contactId_ != id) return;
    place(x, y, Step::Move);
}

void PointerInput::up(int id, PointerKind kind, int button, double x, double y) {
    if (!accepts(id)) return;
    int bit = kMouseLeft;
    if (kind == PointerKind::Mouse) {
        bit = mouseButtonBit(button);
    } else {
        // An up whose contact was already ended by cancel() or releaseAll() stops here, so it
        // cannot release twice.
        if (contactId_ != id) return;
        contactId_ = -1;
    }
    // After releaseAll() a mouse button's late up finds its bit clear and counts only as a move.
    place(x, y, (held_ & bit) != 0 ? Step::Release : Step::Move);
    if ((held_ & bit) == 0) return;
    held_ &= ~bit;
    latch_.release(bit, filter_.position());
    changed_ = true;
}

void PointerInput::cancel(int id) {
    if (id != contactId_) return;
    contactId_ = -1;
    if ((held_ & kMouseLeft) != 0) {
        held_ &= ~kMouseLeft;
        // A cancel brings no coordinates, so the release lands on the last filtered position.
        latch_.release(kMouseLeft, filter_.position());
        changed_ = true;
    }
}

void PointerInput::releaseAll() {
    if (held_ != 0) changed_ = true;
    held_ = 0;
    latch_.clear();
    contactId_ = -1;
}

bool PointerInput::takeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
}

// With a margin of 0.03, a first change at 2000000 us and audio time 5.0 is placed at 5.03; one at
// 2250000 us follows at 5.28. If the audio clock already reads 5.3 by then, 5.28 is past and the
// change starts a new line at 5.33.
double ToneSchedule::place(uint64_t programUs, double audioNow, int hz) {
    // A program time before the anchor must start anew, as the unsigned subtraction below would
    // wrap.
    bool anchor = !anchored_ || programUs < anchorUs_;
    double at = 0;
    if (!anchor) {
        at = anchorAudio_ + static_cast<double>(programUs - anchorUs_) / 1e6;
        // hz_ still holds the previous tone here, so a long sounding note keeps its time line and
        // only silence breaks it.
        const bool silentLong = hz_ == 0 && audioNow - lastChange_ >= 1.0;
        anchor = at < audioNow || at > audioNow + 1.0 + margin_ || silentLong;
    }
    if (anchor) {
        anchored_ = true;
        anchorUs_ = programUs;
        anchorAudio_ = audioNow + margin_;
        at = anchorAudio_;
    }
    lastChange_ = at;
    hz_ = hz;
    return at;
}

RowPainter::RowPainter()
    : shown_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight),
      rgba_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4) {}

// If only rows 10, 11 and 14 differ, the result is {10, 12} and {14, 15}.
std::vector<std::pair<int, int>> RowPainter::paint(const uint8_t* frame) {
    std::vector<std::pair<int, int>> runs;
    int runStart = -1;
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * kScreenWidth;
        // On a full paint the comparison is skipped, so the zeroed initial copy cannot hide rows
        // of colour 0.
        const bool dirty = full_ || std::memcmp(frame + at, shown_.data() + at, kScreenWidth) != 0;
        if (!dirty) {
            if (runStart >= 0) runs.push_back({runStart, y});
            runStart = -1;
            continue;
        }
        if (runStart < 0) runStart = y;
        std::memcpy(shown_.data() + at, frame + at, kScreenWidth);
        uint8_t* out = rgba_.data() + at * 4;
        for (int x = 0; x < kScreenWidth; ++x) {
            const Rgb& c = kPalette[frame[at + static_cast<std::size_t>(x)] & 15];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = 255;
            out += 4;
        }
    }
    // A run reaching the bottom row has no unchanged row after it to close it.
    if (runStart >= 0) runs.push_back({runStart, kScreenHeight});
    full_ = false;
    return runs;
}

}  // namespace web_detail
