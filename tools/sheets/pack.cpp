// qpdf's headers do not compile as C++20 with clang 14 (a vector of an incomplete type in a
// defaulted destructor), so this file includes nothing but them and is compiled as C++17.
#include "pack.h"

#include <exception>
#include <mutex>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

// Cairo writes every form with its resources and its length as objects of their own; qpdf
// packs these small objects into compressed object streams (a quarter of the file).
bool writePackedPdf(const std::string& pdf, const std::string& path, std::string& error) {
    static std::once_flag level;
    std::call_once(level, [] { Pl_Flate::setCompressionLevel(9); });
    try {
        QPDF qpdf;
        qpdf.processMemoryFile(path.c_str(), pdf.data(), pdf.size());
        QPDFWriter writer(qpdf, path.c_str());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.setCompressStreams(true);
        writer.setDeterministicID(true);
        writer.write();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}
