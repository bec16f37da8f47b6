// Whether two paths name one file, through any spelling or link: the
// system's identity of a file (device and inode on POSIX systems, volume
// serial number and file index on Windows), in file_identity_posix.cpp and
// file_identity_windows.cpp.
#pragma once

#include <string>

// Both paths name an existing file, and the same one.
bool sameFile(const std::string& one, const std::string& other);
