// The builder's report on the course, for the people who review it: what each lesson asks of
// a learner, and where the data set departs from its sources.
#include <cstdio>
#include <sstream>

#include "chardata.h"

namespace chardata {

std::string leftOutText(const LeftOutReading& r) {
    return utf8(r.character) + ": the " + r.language + " reading \"" + r.reading +
           "\" is not stored (" + r.why + ")";
}

std::string courseReport(const std::vector<Entry>& entries, StrokeData& strokes,
                         const Unihan& unihan, const ReadingReport& readings) {
    std::ostringstream out;
    out << "Course: " << entries.size() << " characters in " << entries.size() / kLessonSize
        << " lessons of " << kLessonSize << "\n\n";
    out << "Lesson  mean strokes (traditional, simplified)  characters\n";
    for (std::size_t first = 0; first < entries.size(); first += kLessonSize) {
        int traditional = 0, simplified = 0, n = 0;
        std::string characters;
        for (std::size_t i = first; i < first + kLessonSize && i < entries.size(); ++i, ++n) {
            const Entry& e = entries[i];
            const int t = strokes.strokeCount(e.traditional);
            traditional += t;
            simplified += e.simplified ? strokes.strokeCount(e.simplified) : t;
            characters += utf8(e.traditional);
            if (e.simplified) characters += "(" + utf8(e.simplified) + ")";
            characters += " ";
        }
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
            if (const char* reason = countingConvention(c, drawn, unihan)) {
                std::string given;
                for (int n : unihan.readings(c).totalStrokes)
                    given += (given.empty() ? "" : " or ") + std::to_string(n);
                out << "  " << utf8(c) << ": drawn with " << drawn << ", kTotalStrokes " << given
                    << ": " << reason << "\n";
                ++exceptions;
            }
        }
    }
    if (exceptions == 0) out << "  none\n";
    return out.str();
}

}  // namespace chardata
