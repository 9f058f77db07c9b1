// The data-file readers and the start-up check on arbitrary files. Input: the first record and
// the stroke count of one fixed run, the lengths of TESSAVIR.DAT and TESSAVIR.CHR (16 bits
// each), then the bytes of the three files, TESSAVIR.SIM taking the rest.
//
// Invariants: a whole record inside the file that keeps the rules reads as its bytes, one that
// breaks them, a partial or a missing one leaves the cleared record (with a partial record's
// bytes over its start); a stroke load delivers exactly the file's bytes for the records inside
// the file that keep the rules and cleared records elsewhere, never more than 32; unpacked meanings
// are NUL-terminated slots of the field's texts; the check never calls a regular file unreadable,
// and a set it calls whole really has whole records, counts in range and strokes with paths inside
// the grid.
#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "data/data_check.h"
#include "data/datafiles.h"
#include "data/records.h"
#include "data/state.h"
#include "fuzz_support.h"
#include "platform/host/scripted_host.h"

namespace {
using Bytes = std::span<const uint8_t>;

std::array<uint8_t, kCharacterRecordSize> clearedRecordBytes() {
    std::array<uint8_t, kCharacterRecordSize> bytes{};
    CharacterRecord r;
    clearRecord(r);
    encodeCharacterRecord(r, bytes.data());
    return bytes;
}

std::array<uint8_t, kCharacterRecordSize> currentRecordBytes() {
    std::array<uint8_t, kCharacterRecordSize> bytes{};
    encodeCharacterRecord(currentRecord, bytes.data());
    return bytes;
}

// The rules of a stroke, worked out apart from the readers: 2 ... 39 path points inside the
// grid and at least one cell.
bool keepsStrokeRules(const StrokeRecord& s) {
    const int points = pathPointCount(s);
    if (points < 2 || points > kMaxPathPoints) return false;
    for (int k = 0; k < points; ++k) {
        if (s.pathX[k] > 63 || s.pathY[k] > 63) return false;
    }
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (strokeCell(s, x, y)) return true;
        }
    }
    return false;
}

// The rules of a record, from its 140 bytes: readings with their NUL, meanings ended by an empty
// text inside their field, counts 1 ... 28 and 0 ... 28, each form's strokes at a stroke record
// inside its file.
bool keepsRecordRules(const uint8_t* b, int64_t traditionalLength, int64_t simplifiedLength) {
    if (!std::memchr(b, 0, 25) || !std::memchr(b + 25, 0, 25)) return false;
    bool ended = false;
    for (int at = 50; at < 130 && !ended; ++at) ended = b[at] == 0 && (at == 50 || b[at - 1] == 0);
    if (!ended) return false;
    const int simplified = static_cast<int8_t>(b[130]);
    const int traditional = static_cast<int8_t>(b[139]);
    if (traditional < 1 || traditional > 28 || simplified < 0 || simplified > 28) return false;
    auto le32 = [b](int at) {
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                    static_cast<uint32_t>(b[at + 3]) << 24);
    };
    for (const auto& [count, offset, length] :
         {std::tuple{traditional, le32(131), traditionalLength},
          std::tuple{simplified, le32(135), simplifiedLength}}) {
        if (count == 0) continue;
        if (offset < 0 || offset % kStrokeRecordSize != 0 ||
            int64_t{offset} + count * kStrokeRecordSize > length) {
            return false;
        }
    }
    return true;
}

int64_t traditionalSize = 0;
int64_t simplifiedSize = 0;

// What reading record index should leave: the cleared record with the file's bytes of that
// record over its start; a whole record that breaks the rules leaves it cleared and counts as
// not delivered.
std::array<uint8_t, kCharacterRecordSize> expectedRecord(Bytes file, int64_t index,
                                                         std::size_t& delivered) {
    std::array<uint8_t, kCharacterRecordSize> bytes = clearedRecordBytes();
    delivered = 0;
    const int64_t offset = index * kCharacterRecordSize;
    if (offset >= 0 && offset < static_cast<int64_t>(file.size())) {
        delivered = std::min<std::size_t>(kCharacterRecordSize, file.size() - offset);
        if (delivered == kCharacterRecordSize &&
            !keepsRecordRules(file.data() + offset, traditionalSize, simplifiedSize)) {
            delivered = 0;
            return bytes;
        }
        std::memcpy(bytes.data(), file.data() + offset, delivered);
    }
    return bytes;
}

void checkRecordReads(Bytes file) {
    const int64_t records = static_cast<int64_t>(file.size()) / kCharacterRecordSize;
    FUZZ_CHECK(characterFileLength() == static_cast<int32_t>(file.size()));
    for (int64_t i = -2; i <= records + 1; ++i) {
        std::size_t delivered = 0;
        const auto expected = expectedRecord(file, i, delivered);
        const int got = readRecord(static_cast<int32_t>(i));
        FUZZ_CHECK(got == (delivered == kCharacterRecordSize ? 1 : 0), "record %lld", (long long)i);
        FUZZ_CHECK(currentRecordBytes() == expected, "record %lld", (long long)i);

        // loadRecord: a place before the start or past the end keeps the record.
        const auto before = currentRecordBytes();
        const int64_t offset = i * kCharacterRecordSize;
        const RecordLoad code = loadRecord(static_cast<int32_t>(i));
        if (offset < 0 || offset > static_cast<int64_t>(file.size())) {
            FUZZ_CHECK(code == RecordLoad::CannotPosition && currentRecordBytes() == before);
        } else {
            FUZZ_CHECK(code == (delivered == kCharacterRecordSize ? RecordLoad::Read
                                                                  : RecordLoad::NoWholeRecord));
            FUZZ_CHECK(currentRecordBytes() == expected);
        }

        MeaningSlots slots;
        unpackMeanings(currentRecord, slots);
        bool ended = false;
        for (const auto& slot : slots) {
            FUZZ_CHECK(std::memchr(slot, 0, sizeof slot) != nullptr, "slot without its NUL");
            if (ended) FUZZ_CHECK(slot[0] == 0, "a meaning after the first empty slot");
            ended = ended || slot[0] == 0;
        }
    }
}

// The stroke buffer after loadStrokeRecords(file, offset, count), worked out from the bytes.
void checkStrokeLoad(StrokeFile which, Bytes file, int32_t offset, int count) {
    const int slots = std::clamp(count, 0, kStrokeSlots);
    std::vector<uint8_t> expected(kStrokeSlots * kStrokeRecordSize);
    StrokeRecord cleared;
    clearStrokeRecord(cleared);
    for (int k = 0; k < kStrokeSlots; ++k) {
        encodeStrokeRecord(cleared, expected.data() + k * kStrokeRecordSize);
    }
    std::size_t delivered = 0;
    if (slots > 0 && offset >= 0 && static_cast<std::size_t>(offset) < file.size()) {
        delivered = std::min<std::size_t>(slots * kStrokeRecordSize, file.size() - offset);
        std::memcpy(expected.data(), file.data() + offset, delivered);
        for (std::size_t k = 0; k < delivered / kStrokeRecordSize; ++k) {
            StrokeRecord s;
            decodeStrokeRecord(expected.data() + k * kStrokeRecordSize, s);
            if (!keepsStrokeRules(s))
                encodeStrokeRecord(cleared, expected.data() + k * kStrokeRecordSize);
        }
    }
    const int whole = loadStrokeRecords(which, offset, count);
    FUZZ_CHECK(whole == static_cast<int>(delivered / kStrokeRecordSize));
    std::vector<uint8_t> got(kStrokeSlots * kStrokeRecordSize);
    for (int k = 0; k < kStrokeSlots; ++k) {
        encodeStrokeRecord(strokeBuffer[k], got.data() + k * kStrokeRecordSize);
    }
    FUZZ_CHECK(got == expected, "load of %d strokes at %d", count, offset);
}

// A set the check calls whole: every record and both its forms load as the check promised.
void checkWholeSet(Bytes characters, Bytes traditional, Bytes simplified, StrokeRun run) {
    FUZZ_CHECK(!characters.empty() && characters.size() % kCharacterRecordSize == 0);
    FUZZ_CHECK(traditional.size() % kStrokeRecordSize == 0);
    FUZZ_CHECK(simplified.size() % kStrokeRecordSize == 0);
    FUZZ_CHECK((int64_t{run.firstRecord} + run.strokes) * kStrokeRecordSize <=
               static_cast<int64_t>(traditional.size()));
    const int32_t records = static_cast<int32_t>(characters.size() / kCharacterRecordSize);
    for (int32_t i = 0; i < records; ++i) {
        FUZZ_CHECK(readRecord(i) == 1);
        FUZZ_CHECK(currentRecord.traditionalStrokeCount >= 1 &&
                   currentRecord.traditionalStrokeCount <= 28);
        FUZZ_CHECK(currentRecord.simplifiedStrokeCount >= 0 &&
                   currentRecord.simplifiedStrokeCount <= 28);
        FUZZ_CHECK(std::memchr(currentRecord.mandarin, 0, sizeof currentRecord.mandarin));
        FUZZ_CHECK(std::memchr(currentRecord.cantonese, 0, sizeof currentRecord.cantonese));
        for (int16_t mode : {0, 1}) {
            simplifiedMode = mode;
            const int count = loadCharacterStrokes();
            const int expected = mode == 1 && currentRecord.simplifiedStrokeCount > 0
                                     ? currentRecord.simplifiedStrokeCount
                                     : currentRecord.traditionalStrokeCount;
            FUZZ_CHECK(count == expected);
            for (int k = 0; k < count; ++k) {
                FUZZ_CHECK(keepsStrokeRules(strokeBuffer[k]), "record %d stroke %d", i, k);
            }
        }
    }
    simplifiedMode = 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static ScriptedHost host;
    setHost(&host);
    resetProgramState();

    fuzz::Input in(data, size);
    const StrokeRun run{in.byte(), in.byte() % 33};
    const std::size_t characterLength = in.le16();
    const std::size_t traditionalLength = in.le16();
    const Bytes characters = in.bytes(characterLength);
    const Bytes traditional = in.bytes(traditionalLength);
    const Bytes simplified = in.rest();
    traditionalSize = static_cast<int64_t>(traditional.size());
    simplifiedSize = static_cast<int64_t>(simplified.size());
    fuzz::writeFile("TESSAVIR.DAT", characters);
    fuzz::writeFile("TESSAVIR.CHR", traditional);
    fuzz::writeFile("TESSAVIR.SIM", simplified);

    FUZZ_CHECK(openDataFiles(), "%s", host.consoleText().c_str());
    FUZZ_CHECK(strokeFileLength(TraditionalStrokeFile) == static_cast<int64_t>(traditional.size()));
    FUZZ_CHECK(strokeFileLength(SimplifiedStrokeFile) == static_cast<int64_t>(simplified.size()));
    checkRecordReads(characters);

    // Each record's strokes as the exercises load them, and the fixed run as the title does.
    const int32_t records = static_cast<int32_t>(characters.size() / kCharacterRecordSize);
    for (int32_t i = 0; i < std::min(records, 64); ++i) {
        readRecord(i);
        const CharacterRecord r = currentRecord;
        checkStrokeLoad(TraditionalStrokeFile, traditional, r.traditionalStrokeOffset,
                        r.traditionalStrokeCount);
        checkStrokeLoad(SimplifiedStrokeFile, simplified, r.simplifiedStrokeOffset,
                        r.simplifiedStrokeCount);
        for (int16_t mode : {0, 1}) {
            simplifiedMode = mode;
            const int count = loadCharacterStrokes();
            FUZZ_CHECK(count >= 0 && count <= kStrokeSlots);
            for (int k = count; k < kStrokeSlots; ++k) {
                FUZZ_CHECK(pathPointCount(strokeBuffer[k]) == 0, "slot %d past the count", k);
            }
        }
        simplifiedMode = 0;
    }
    checkStrokeLoad(TraditionalStrokeFile, traditional, run.firstRecord * kStrokeRecordSize,
                    run.strokes);

    const StrokeRun runs[] = {run};
    const DataCheckResult result = checkDataFiles(runs);
    FUZZ_CHECK(result.outcome != DataCheck::Unreadable, "%s", result.reason.c_str());
    FUZZ_CHECK(currentRecordBytes() == clearedRecordBytes(), "the check left a record behind");
    if (result.outcome == DataCheck::Whole) {
        checkWholeSet(characters, traditional, simplified, run);
    } else {
        FUZZ_CHECK(!result.reason.empty());
        FUZZ_CHECK(result.file == "TESSAVIR.DAT" || result.file == "TESSAVIR.CHR" ||
                   result.file == "TESSAVIR.SIM");
    }
    closeDataFiles();
    setHost(nullptr);
    return 0;
}
