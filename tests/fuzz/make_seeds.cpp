// Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/<target>/) from the built
// data set and a few hand-made files. Run by hand after the data set changed; the seeds are
// kept in the repository.
#include <elf.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/datafiles.h"
#include "data/records.h"
#include "data/state.h"
#include "platform/host/scripted_host.h"
#include "platform/integrity.h"

namespace {
using Bytes = std::vector<uint8_t>;
// This has to be an absolute path: main changes the current directory to the data folder and then
// to a scratch folder, and a relative path would lead somewhere else after each change.
const std::filesystem::path kCorpus = HANVELO_FUZZ_CORPUS;

// Main empties the target's folder first, so the folder is made again here on demand. Two seeds
// saved under the same target and name would leave just the second.
void save(const std::string& target, const std::string& name, const Bytes& bytes) {
    std::filesystem::create_directories(kCorpus / target);
    std::ofstream out(kCorpus / target / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Low byte first, as fuzz::Input::le16 reads it: 4321 (0x10E1) becomes E1 10. Bits above the
// sixteenth are dropped, so a length passed here has to stay below 65536.
void le16(Bytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

Bytes recordBytes(const CharacterRecord& r) {
    Bytes b(kCharacterRecordSize);
    encodeCharacterRecord(r, b.data());
    return b;
}

// The strokes pass through the shared strokeBuffer, which the next load fills again, so they are
// encoded into a buffer of their own at once. The count must not be negative, since the cast to
// size_t would turn it into a huge size.
Bytes strokeBytes(StrokeFile file, int32_t offset, int count) {
    loadStrokeRecords(file, offset, count);
    Bytes b(static_cast<std::size_t>(count) * kStrokeRecordSize);
    for (int k = 0; k < count; ++k)
        encodeStrokeRecord(strokeBuffer[k], b.data() + k * kStrokeRecordSize);
    return b;
}

void append(Bytes& to, const Bytes& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// A data set of records first ... first + n - 1 with their strokes, offsets moved to the
// strokes kept, and the run of a character at the start of the traditional strokes.
Bytes smallDataSet(int first, int n) {
    Bytes characters, traditional, simplified;
    for (int i = first; i < first + n; ++i) {
        readRecord(i);
        // A copy, because the offsets are rewritten below while the global record is filled again
        // by the next readRecord. The strokes are loaded with the old offset before the new one
        // replaces it.
        CharacterRecord r = currentRecord;
        const Bytes t =
            strokeBytes(TraditionalStrokeFile, r.traditionalStrokeOffset, r.traditionalStrokeCount);
        // Offsets count bytes, not strokes: if the first record has 5 strokes, the second one's
        // offset becomes 5 * kStrokeRecordSize.
        r.traditionalStrokeOffset = static_cast<int32_t>(traditional.size());
        append(traditional, t);
        // A record without simplified strokes keeps the offset it has in the full data set, and
        // adds nothing to the simplified block.
        if (r.simplifiedStrokeCount > 0) {
            const Bytes s = strokeBytes(SimplifiedStrokeFile, r.simplifiedStrokeOffset,
                                        r.simplifiedStrokeCount);
            r.simplifiedStrokeOffset = static_cast<int32_t>(simplified.size());
            append(simplified, s);
        }
        append(characters, recordBytes(r));
    }
    // The loop left currentRecord at the last record (record 2 for a set of 0 ... 2), but the run
    // in the header is that of the first, whose strokes now start at offset 0.
    readRecord(first);
    // The header is six bytes: start and length of the run, then the byte lengths of the character
    // and traditional blocks. The simplified block has no length of its own; it is what remains at
    // the end.
    Bytes out{0, static_cast<uint8_t>(currentRecord.traditionalStrokeCount)};
    le16(out, static_cast<int>(characters.size()));
    le16(out, static_cast<int>(traditional.size()));
    append(out, characters);
    append(out, traditional);
    append(out, simplified);
    return out;
}

void dataFileSeeds() {
    save("data_files", "lesson1-3chars", smallDataSet(0, 3));
    save("data_files", "lesson4-2chars", smallDataSet(45, 2));
    save("data_files", "lesson10-1char", smallDataSet(140, 1));
    save("data_files", "empty", {});
    Bytes cut = smallDataSet(20, 2);
    // The bytes go from the end of the file while the header keeps the full lengths. The set must
    // be longer than 300 bytes, or the subtraction wraps round to a huge size.
    cut.resize(cut.size() - 300);
    save("data_files", "cut-stroke", cut);
    Bytes ff = smallDataSet(7, 1);
    // Skips the six header bytes and the single character record, so that the record still points
    // at strokes whose bytes are 0xFF throughout.
    std::fill(ff.begin() + 6 + kCharacterRecordSize, ff.end(), 0xFF);
    save("data_files", "strokes-0xff", ff);
}

// Script opcodes, as fuzz_exercises reads them.
enum Op : uint8_t { Button, Click, Trace, Drag, TypeReading, TypeBytes, Key, Pause, Box };

// Writes the fields in the order readCase takes them; a change there has to be made here too. The
// record keeps its offsets from the full data set, because flag bits 1 and 2 make readCase replace
// them with 0.
Bytes exerciseSeed(int exercise, int flags, int record, const Bytes& script) {
    readRecord(record);
    CharacterRecord r = currentRecord;
    const int t = r.traditionalStrokeCount;
    // A negative count is taken as no simplified strokes. Flag bit 2 then stays clear, and
    // readCase leaves the record's simplified offset and count as they are.
    const int s = std::max<int>(r.simplifiedStrokeCount, 0);
    const Bytes traditional = strokeBytes(TraditionalStrokeFile, r.traditionalStrokeOffset, t);
    const Bytes simplified =
        s > 0 ? strokeBytes(SimplifiedStrokeFile, r.simplifiedStrokeOffset, s) : Bytes{};
    // readCase turns the 15 into 1 + 15 % 20 = 16 copies of the record. The position is at most
    // 14, so it passes unchanged through the remainder there: record 140 is practised at position
    // 5.
    Bytes out{static_cast<uint8_t>(exercise), static_cast<uint8_t>(flags | 2 | (s > 0 ? 4 : 0)), 15,
              static_cast<uint8_t>(record % 15)};
    le16(out, 4321);
    out.push_back(static_cast<uint8_t>(t));
    out.push_back(static_cast<uint8_t>(s));
    append(out, recordBytes(r));
    append(out, traditional);
    append(out, simplified);
    append(out, script);
    return out;
}

void exerciseSeeds() {
    // The second byte of a Trace is a stroke index taken modulo the stroke count, so on a
    // character of three strokes the indexes 3, 4 and 5 trace the same strokes again. Pause 20
    // waits 20 * 40 = 800 ms.
    const Bytes traceAll{Trace, 0, Trace, 1, Trace, 2, Trace, 3, Trace, 4, Trace, 5, Pause, 20};
    // Button numbers index kButtonX: next, previous, SCHREIBWEISE, HILFE with a pause of 2
    // seconds, then WIEDERHOLUNG. Key 3 gives the extended key 72 + 3 = 75, the left arrow, and
    // Key 0 gives Esc.
    const Bytes navigate{Button, 3, Pause, 10, Button, 2, Button, 1, Pause, 10,
                         Button, 5, Pause, 50, Button, 4, Key,    3, Key,   0};
    // TypeReading sends its own Enter, so the Key 1 after it is a second one. TypeBytes takes a
    // length and then that many bytes, here three, which must match or the rest is read as other
    // steps.
    const Bytes answers{TypeReading, 0, Pause,  30, Key,   1,  TypeBytes,   3, 'x', 'y', 'z',
                        Key,         1, Button, 5,  Pause, 40, TypeReading, 1, Key, 1};
    // Boxes 0 to 2 form the left column and 3 to 5 the right: box 4 is clicked at x = 150 + 245 +
    // 10 = 405, y = 90 + 120 + 10 = 220.
    const Bytes boxes{Box, 0,     Pause, 30,  Box, 1,      Pause, 30,  Box,
                      4,   Click, 100,   100, 0,   Button, 3,     Box, 2};
    const Bytes clicks{Click, 20, 20,    0,   Drag, 3, 10,    10,  200, 200,
                       90,    40, Click, 250, 250,  1, Pause, 100, Key, 2};
    // The first argument is the position in the Exercise enumeration of fuzz_exercises, from 0
    // (Guided) to 7 (Program); reordering that enumeration changes what these seeds run. The
    // second sets simplified mode when it is 1.
    save("exercises", "guided-trace", exerciseSeed(0, 0, 2, traceAll));
    save("exercises", "guided-simplified", exerciseSeed(0, 1, 9, traceAll));
    save("exercises", "guided-navigate", exerciseSeed(0, 0, 30, navigate));
    save("exercises", "tracing", exerciseSeed(1, 0, 17, traceAll));
    save("exercises", "from-memory", exerciseSeed(2, 1, 60, traceAll));
    save("exercises", "from-memory-navigate", exerciseSeed(2, 0, 61, navigate));
    save("exercises", "mandarin", exerciseSeed(3, 0, 5, answers));
    save("exercises", "mandarin-simplified", exerciseSeed(3, 1, 88, answers));
    save("exercises", "cantonese", exerciseSeed(4, 0, 12, answers));
    save("exercises", "cantonese-navigate", exerciseSeed(4, 1, 100, navigate));
    save("exercises", "meanings", exerciseSeed(5, 0, 3, boxes));
    save("exercises", "meanings-simplified", exerciseSeed(5, 1, 47, boxes));
    save("exercises", "sheets", exerciseSeed(6, 0, 15, clicks));
    save("exercises", "sheets-keys", exerciseSeed(6, 1, 140, {Key, 1, Pause, 200, Key, 1, Key, 0}));

    // The whole program: the introduction, the technical notes, a lesson's guided tracing
    // (the menu's first button at 30, 101), and a data set without strokes, which the start-up
    // refuses.
    const Bytes introduction{Pause, 50,  Key, 4,     '1', Pause, 50, Click, 128, 128, 0, Pause,
                             50,    Key, 1,   Pause, 50,  Key,   0,  Pause, 50,  Key, 0};
    // Key 4 falls to the default case, which types the byte after it, here '2'. Key 1 is Enter.
    const Bytes notes{Key, 4,   '2', Pause, 50, Key, 1, Pause, 20, Key, 1, Pause,
                      20,  Key, 1,   Pause, 20, Key, 1, Pause, 50, Key, 0};
    // Click scales its bytes to the screen: 12 * 640 / 256 = 30 and 54 * 480 / 256 = 101. The
    // third byte, 0, picks the left button.
    const Bytes lesson{Key, 1,     Pause, 30,  TypeBytes, 1,     '1', Key,   1, Pause,
                       30,  Click, 12,    54,  0,         Pause, 50,  Trace, 0, Button,
                       0,   Pause, 30,    Key, 0,         Pause, 30,  Key,   0};
    // Half a minute on the title screen with its tunes (no "N"), then Esc.
    const Bytes waiting{Pause, 255, Pause, 255, Pause, 255, Key, 0};
    save("exercises", "program-title-tune", exerciseSeed(7, 0, 1, waiting));
    save("exercises", "program-introduction", exerciseSeed(7, 0, 2, introduction));
    // For the whole program, flag 1 makes the target pass "N" on the command line, which starts it
    // without the tunes.
    save("exercises", "program-notes", exerciseSeed(7, 1, 20, notes));
    save("exercises", "program-lesson", exerciseSeed(7, 0, 4, lesson));
    Bytes strokeless = exerciseSeed(7, 0, 4, lesson);
    // Exercise, flags, records, position and the two bytes of the random seed come before this
    // count. The stroke bytes stay in the file, so readCase takes them for what follows.
    strokeless[6] = 0;  // no traditional strokes given: the stroke file stays empty
    save("exercises", "program-damaged", strokeless);
}

// The smallest program file the check accepts: an ELF header, one loaded segment over the
// whole file, a few bytes of "code", the sum record and a section table naming it.
Bytes tinyProgram() {
    // An array rather than a pointer, so that sizeof counts the inner zero bytes and the last one,
    // 23 in all. The section names start at 1 and 13, the values given to sh_name below.
    const char names[] = "\0hanvelo_sum\0.shstrtab";
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_phoff = sizeof(Elf64_Ehdr);
    header.e_phentsize = sizeof(Elf64_Phdr);
    header.e_phnum = 1;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 3;
    header.e_shstrndx = 2;
    // The ELF64 header takes 64 bytes and the program header 56, so the code starts at 120 and the
    // sum record at 136.
    const uint64_t code = sizeof(Elf64_Ehdr) + sizeof(Elf64_Phdr);
    const uint64_t record = code + 16;
    const uint64_t nameTable = record + kSumRecordSize;
    header.e_shoff = nameTable + sizeof names;

    Elf64_Phdr segment{};
    segment.p_type = PT_LOAD;
    segment.p_offset = 0;
    // The segment runs from the start of the file, headers included, up to the section table.
    segment.p_filesz = segment.p_memsz = header.e_shoff;
    // Entry 0 stays zero, as ELF reserves the first section header. Entry 2 is the name table that
    // e_shstrndx points at.
    Elf64_Shdr sections[3]{};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_PROGBITS;
    sections[1].sh_flags = SHF_ALLOC;
    sections[1].sh_offset = record;
    sections[1].sh_size = kSumRecordSize;
    sections[2].sh_name = 13;
    sections[2].sh_type = SHT_STRTAB;
    sections[2].sh_offset = nameTable;
    sections[2].sh_size = sizeof names;

    Bytes file(header.e_shoff + sizeof sections);
    std::memcpy(file.data(), &header, sizeof header);
    std::memcpy(file.data() + header.e_phoff, &segment, sizeof segment);
    for (int i = 0; i < 16; ++i) file[code + i] = static_cast<uint8_t>(0x90 + i);
    // Just the marker is copied; the rest of the record stays zero until sealProgramFile fills in
    // the sum.
    std::memcpy(file.data() + record, kSumMarker, kSumMarkerSize);
    std::memcpy(file.data() + nameTable, names, sizeof names);
    std::memcpy(file.data() + header.e_shoff, sections, sizeof sections);
    return file;
}

void programFileSeeds() {
    save("program_file", "empty", {});
    save("program_file", "short", {'H', 'A', 'N'});
    Bytes body(200);
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7);
    save("program_file", "no-program", body);
    const Bytes unsealed = tinyProgram();
    save("program_file", "unsealed", unsealed);
    {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on file
        // before sealProgramFile opens it by name.
        std::ofstream("seed-program", std::ios::binary)
            .write(reinterpret_cast<const char*>(unsealed.data()),
                   static_cast<std::streamsize>(unsealed.size()));
    }
    std::string error;
    if (!sealProgramFile("seed-program", error)) std::fprintf(stderr, "%s\n", error.c_str());
    std::ifstream in("seed-program", std::ios::binary);
    Bytes intact{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    save("program_file", "intact", intact);
    Bytes wrong = intact;
    // This flips a bit in the fourth code byte, at offset 123. It lies before the sum record, so
    // the stored sum stays the same but no longer fits the contents.
    wrong[sizeof(Elf64_Ehdr) + sizeof(Elf64_Phdr) + 3] ^= 1;
    save("program_file", "wrong-sum", wrong);
    // The section table comes last, so the cut leaves its third header incomplete.
    save("program_file", "cut-off", Bytes(intact.begin(), intact.end() - 10));
    std::filesystem::remove("seed-program");
}

void textSeeds() {
    auto text = [](const char* name, std::string_view s) {
        save("text", name, Bytes(s.begin(), s.end()));
    };
    text("german", "Herkömmliche und vereinfachte Ideogramme: äöüß ÄÖÜ");
    text("cp437", "\x84\x94\x81\xe1\x8e\x99\x9a");
    text("user-dirs",
         "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Bilder/\"\r\n");
    text("user-dirs-absolute", "XDG_PICTURES_DIR=\"/srv/pictures\"\n");
    // The length is given because the text holds zero bytes, at which a plain literal would end
    // after six characters. Each zero starts an extended key: 0x48 is the up arrow, 0x3b F1.
    text("keys", std::string_view("ren\x08\x08n\x00\x48\x00\x3b\r", 11));
    text("escape", std::string_view("ma\x1b", 3));
    text("bad-utf8", "\xc3\x28\xe2\x82\xf0\x9f\x98\x80\xed\xa0\x80\xc0\x80");
}
}  // namespace

int main() {
    ScriptedHost host;
    setHost(&host);
    // The data files are opened in the current directory, hence the chdir first. A failure returns
    // before the old corpora are removed, so they survive a missing data set.
    if (::chdir(HANVELO_DATA_DIR) != 0 || !openDataFiles()) {
        std::fprintf(stderr, "no data set in %s\n", HANVELO_DATA_DIR);
        return 1;
    }
    // Seeds no longer written would otherwise stay behind. Files added to these four folders by
    // other means go too, and a new target has to be listed here.
    for (const char* target : {"data_files", "exercises", "program_file", "text"}) {
        std::filesystem::remove_all(kCorpus / target);
    }
    dataFileSeeds();
    exerciseSeeds();
    // The seeds made so far read records and strokes from the open data files; the two groups
    // after this do without them.
    closeDataFiles();
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "hanvelo-seeds";
    std::filesystem::create_directories(scratch);
    // programFileSeeds writes and seals "seed-program" under a relative name, so it must run
    // inside the scratch folder and not in the data folder.
    std::filesystem::current_path(scratch);
    programFileSeeds();
    textSeeds();
    std::filesystem::remove_all(scratch);
    std::printf("seeds written to %s\n", kCorpus.c_str());
    return 0;
}
