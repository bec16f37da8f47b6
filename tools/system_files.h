// The tool's own files by the UTF-8 names that it takes every path in: opened,
// looked at and named back. The system's side is system_files_posix.cpp or
// system_files_windows.cpp, where the C runtime and std::filesystem want wide
// names to reach a folder such as "Höhen ö".
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// fopen for a UTF-8 path.
std::FILE* openFile(const std::string& path, const char* mode);

// A UTF-8 path as std::filesystem takes it, and a std::filesystem path as UTF-8.
std::filesystem::path systemPath(const std::string& path);
std::string pathText(const std::filesystem::path& path);

// The folder of the running program, with its trailing separator; "" when
// it can't be told.
std::string programFolder();
