// The screen print's files: numbered names, the pictures folder of the desktop's user-dirs
// file, and a new file under the first free number.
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

// Creates a new, empty print file in folder under the first free number from firstNumber on,
// never touching an existing file. Returns the number used (its path in path), or -1 when no
// file could be created.
int createPrintFile(const std::string& folder, int firstNumber, std::string& path);

}  // namespace sdl_detail
