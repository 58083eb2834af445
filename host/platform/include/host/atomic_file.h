#pragma once
// Writing a whole file so that it is either as it was or wholly the new bytes: written where it
// cannot be seen, flushed to the disk, and renamed into place only when complete (the output
// stream's file destination). A file that already exists keeps its permissions.

#include <string>
#include <string_view>

// False, with `error` naming the file and the reason ("s.png: No space left on device"), when the
// bytes could not all be written; the file is then as it was.
bool HT_Write_File_Atomically(const std::string& path, std::string_view bytes, std::string& error);
