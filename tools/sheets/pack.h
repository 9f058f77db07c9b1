// Packing a PDF that Cairo wrote: its many small objects into compressed object streams.
#pragma once

#include <string>

// Writes pdf to path with its objects packed (compressed, with a file identifier made from the
// content, so the same sheet gives the same bytes). False with the reason when qpdf refuses.
bool writePackedPdf(const std::string& pdf, const std::string& path, std::string& error);
