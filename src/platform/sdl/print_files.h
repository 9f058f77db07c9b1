// The screen print's files: numbered names, the pictures folder of the desktop's user-dirs
// file, and a finished print given the first free number.
#pragma once

#include <string>
#include <string_view>

namespace sdl_detail {

// "hanvelo-0001.png" for number 1.
std::string printFileName(int number);

// The pictures folder named in the contents of an XDG user-dirs.dirs file
// (XDG_PICTURES_DIR="$HOME/Pictures"), with $HOME replaced by home; empty when the file does
// not name one.
std::string picturesDirFromUserDirs(std::string_view userDirsFile, std::string_view home);

// A print is whole or absent: it is written to a temporary file in the print folder, and only
// when it is complete does it take its numbered name.
//
// Creates that temporary file in folder (".hanvelo-print-XXXXXX", hidden from picture
// viewers); returns its path, or "" with errno set.
std::string createPrintTempFile(const std::string& folder);

// Gives the finished file at tempPath the first free numbered name in folder from firstNumber
// on, never replacing an existing file: a hard link and then the temporary name removed, or, on
// a file system without hard links, a rename that refuses to replace. Returns the number used
// (its path in path), or -1 with errno set and the temporary file left for the caller.
int publishPrintFile(const std::string& tempPath, const std::string& folder, int firstNumber,
                     std::string& path);

}  // namespace sdl_detail
