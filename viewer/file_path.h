// Paths in any letters, as Explorer hands them to build S: wide strings
// opened through the C runtime's wide file functions on Windows (UTF-8 on a
// test host), and their forms in the system's ANSI code page, which the
// window title, the message boxes and the Open dialog take.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

using FilePath = std::wstring;

// The C runtime's file functions for a wide path: nullptr, false when they fail.
std::FILE* openFile(const FilePath& path, const wchar_t* mode);
bool removeFile(const FilePath& path);
bool renameFile(const FilePath& from, const FilePath& to);
bool fileExists(const FilePath& path);

// The full path of a file the user named (its folder for the Open dialog);
// the path as given where the system can't make it full.
FilePath fullPath(const FilePath& path);

// The path in the ANSI code page, a '?' for each letter it lacks.
std::string ansiText(const FilePath& path);

// An ANSI path as a wide one.
FilePath widePath(std::string_view ansi);

// The path that the Open dialog's ANSI answer stands for: where its code
// page lacks a letter of a folder's or the file's name it holds a '?', and
// the one name there whose ANSI form it is, is taken. The wide form of the
// answer where there is none, or more than one.
FilePath chosenPath(std::string_view ansi);

// The last part of a path: the file's own name.
FilePath fileNameOf(const FilePath& path);

// The folder part of a path, without its last separator; empty for a bare name.
FilePath folderOf(const FilePath& path);
