// The builder's report on the course, for the people who review it: what each lesson asks of
// a learner, and where the data set departs from its sources.
#include <cstdio>
#include <set>
#include <sstream>

#include "chardata.h"

namespace chardata {

// The text has no indent and no line end, because main prints it to the console while courseReport
// sets it into a list.
std::string leftOutText(const LeftOutReading& r) {
    return utf8(r.character) + ": the " + r.language + " reading \"" + r.reading +
           "\" is not stored (" + r.why + ")";
}

namespace {

// What the data says against teaching c (with its simplified form s): the first check of the
// builder it fails, or "" when it passes them all.
std::string dataVerdict(char32_t c, char32_t s, StrokeData& strokes, const Unihan& unihan) {
    // The traditional form goes first, so a failure there hides one in the simplified form. A form
    // of 0 means there is none.
    for (const char32_t form : {c, s}) {
        if (form == 0) continue;
        const std::string which = form == c ? "" : "its simplified form " + utf8(form) + " ";
        if (!strokes.has(form)) return which + "not in the stroke data";
        const int drawn = strokes.strokeCount(form);
        if (drawn > kMaxStrokes) return which + "drawn with " + std::to_string(drawn) + " strokes";
        try {
            // The check reports by throwing. The message is cut after its first colon and the
            // character behind it, since the report line already names the character.
            checkStrokeCount(which.empty() ? "drawn" : which, form, drawn, unihan);
        } catch (const BuildError& e) {
            const std::string text = e.what();
            return text.substr(text.find(':') + 2);
        }
    }
    // Both forms have passed the has() test by now, so their glyphs can be asked for.
    if (s && !differVisibly(strokes.glyph(c), strokes.glyph(s)))
        return "the stroke data draws " + utf8(s) + " like " + utf8(c);
    return "";
}

}  // namespace

// Lessons are blocks of kLessonSize in the order of entries, so reordering the entries moves
// characters between lessons.
std::string courseReport(const std::vector<Entry>& entries, StrokeData& strokes,
                         const Unihan& unihan, const ReadingReport& readings,
                         const std::vector<FrequentCharacter>& commonest) {
    std::ostringstream out;
    out << "Course: " << entries.size() << " characters in " << entries.size() / kLessonSize
        << " lessons of " << kLessonSize << "\n\n";
    out << "Lesson  mean strokes (traditional, simplified)  characters\n";
    for (std::size_t first = 0; first < entries.size(); first += kLessonSize) {
        int traditional = 0, simplified = 0, n = 0;
        std::string characters;
        // n counts the characters really taken, so a short last lesson is averaged over its own
        // size. It is at least 1 here, which keeps the divisions below defined.
        for (std::size_t i = first; i < first + kLessonSize && i < entries.size(); ++i, ++n) {
            const Entry& e = entries[i];
            const int t = strokes.strokeCount(e.traditional);
            traditional += t;
            // A character without a simplified form adds its traditional count to both sums. With
            // counts 10 and 8, where the first has a simplified form of 6 strokes, the sums are 18
            // and 14 and the means 9.0 and 7.0.
            simplified += e.simplified ? strokes.strokeCount(e.simplified) : t;
            characters += utf8(e.traditional);
            if (e.simplified) characters += "(" + utf8(e.simplified) + ")";
            characters += " ";
        }
        // The numbers go through the fixed buffer; the characters, whose length varies, go
        // straight to the stream.
        char line[96];
        std::snprintf(line, sizeof line, "%6zu  %11.1f  %10.1f                    ",
                      first / kLessonSize + 1, double(traditional) / n, double(simplified) / n);
        out << line << characters << "\n";
    }

    out << "\nMain readings left out (the field cannot hold them):\n";
    if (readings.leftOut.empty()) out << "  none\n";
    for (const auto& r : readings.leftOut) out << "  " << leftOutText(r) << "\n";

    out << "\nReadings stored beyond the main ones (for a meaning of the line, or colloquial):\n";
    if (readings.extra.empty()) out << "  none\n";
    for (const auto& r : readings.extra) {
        out << "  " << utf8(r.character) << " " << r.language << " \"" << r.reading
            << "\": " << r.source << "\n";
    }

    out << "\nStroke counts that differ from Unihan's kTotalStrokes (reviewed conventions):\n";
    int exceptions = 0;
    for (const auto& e : entries) {
        for (const char32_t c : {e.traditional, e.simplified}) {
            if (c == 0) continue;
            const int drawn = strokes.strokeCount(c);
            // A null reason leaves the form out of the list.
            if (const char* reason = countingConvention(c, drawn, unihan)) {
                std::string given;
                // Several totals are joined, so 8 and 9 read "8 or 9".
                for (int n : unihan.readings(c).totalStrokes)
                    given += (given.empty() ? "" : " or ") + std::to_string(n);
                out << "  " << utf8(c) << ": drawn with " << drawn << ", kTotalStrokes " << given
                    << ": " << reason << "\n";
                ++exceptions;
            }
        }
    }
    if (exceptions == 0) out << "  none\n";

    if (!commonest.empty()) {
        std::set<char32_t> taught;
        // Both forms count as taught, so a common character that the course has as a simplified
        // form is not listed as left out.
        for (const auto& e : entries) taught.insert({e.traditional, e.simplified});
        out << "\nThe " << commonest.size()
            << " commonest characters of kHanyuPinlu that the course leaves out, and what the"
               " data says of them (the lesson table's comments give the reasons of the"
               " others):\n";
        int rank = 0, leftOut = 0, byData = 0;
        for (const auto& f : commonest) {
            // Counted before the skip, so the number printed is the place in the whole frequency
            // list: if the second is taught, the list goes from 1 to 3.
            ++rank;
            if (taught.count(f.character)) continue;
            ++leftOut;
            const std::string verdict = dataVerdict(f.character, f.simplified, strokes, unihan);
            // Adds 1 for a character with a verdict and 0 for one the data would carry.
            byData += !verdict.empty();
            out << "  " << rank << " " << utf8(f.character)
                << (f.simplified ? "(" + utf8(f.simplified) + ")" : "") << " " << f.count << ": "
                << (verdict.empty() ? "the data would carry it; not chosen" : verdict) << "\n";
        }
        out << "  " << leftOut << " left out, " << byData << " of them for the data\n";
    }
    return out.str();
}

}  // namespace chardata
