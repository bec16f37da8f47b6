// The systems behind one face: everything haldrun-terrain asks of the
// operating system, as one record of procedures in four parts (files and
// outputs, the console, the process, the GDAL module). Each part has one
// file per system, system_*_posix.cpp or system_*_windows.cpp; nothing else
// in the tool knows which system it runs on. The operating system's record
// is in use; a test installs procedures of its own, as the viewer's tests
// install the fake platform in the process seam.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

struct ConvertRequest;
struct Progress;
struct ToolResult;

// What an output's path names, symbolic links followed.
enum class OutputKind {
  MISSING,  // nothing: a new file is made
  FOLDER,
  REGULAR,  // a file with a name of its own, which a complete one replaces
  STREAM,   // a character device, a FIFO, a socket, or an open file without a name: written through
  OTHER,    // anything else (a block device)
};

struct FoundOutput {
  OutputKind kind = OutputKind::MISSING;
  // The file to replace or to make: the path with the links of its last
  // part followed; the path itself for a folder and a stream.
  std::string target;
  int error = 0;  // when the links can't be followed: the system's error number
};

// Files by the UTF-8 names that the tool takes every path in, and what the
// output rule (safe_output.cpp) asks of the file system. Error numbers are
// the C runtime's (errno), 0 for none.
struct SystemFiles {
  // fopen for a UTF-8 path.
  std::FILE* (*open)(const std::string& path, const char* mode);
  // A UTF-8 path as std::filesystem takes it, and a std::filesystem path as UTF-8.
  std::filesystem::path (*systemPath)(const std::string& path);
  std::string (*pathText)(const std::filesystem::path& path);
  // Both paths name an existing file, and the same one, through any spelling or link.
  bool (*sameFile)(const std::string& one, const std::string& other);
  // The folder of the running program, with its trailing separator; "" when
  // it can't be told.
  std::string (*programFolder)();
  // 0 when a new file can be made in `folder` (a path with its trailing
  // separator), else the system's error number. Asked before a drop writes
  // beside the programs, which may be unpacked where nobody may write.
  int (*canMakeFilesIn)(const std::string& folder);

  // What `path` names.
  FoundOutput (*findOutput)(const std::string& path);
  // Makes the file `path`, which must not exist (EEXIST when it does), and
  // opens it to write; it is removed if the process is interrupted before it
  // is replaced or removed. With the mode and owner of the file `like` (the
  // owner where the process may set it) unless `like` is "".
  int (*createNew)(const std::string& path, const std::string& like, std::FILE*& file);
  // `path`, a stream, opened to write through it.
  int (*openThrough)(const std::string& path, std::FILE*& file);
  // Closes a file that was written.
  int (*closeWritten)(std::FILE* file);
  // Gives `temporary` the name `target` at once, in place of what had it.
  int (*replace)(const std::string& temporary, const std::string& target);
  // For a replace that failed: the program that holds `target` open so that
  // it can't be replaced, by the name its user knows, or "another program"
  // when the system does not tell; "" when nothing holds it so.
  std::string (*holderOf)(const std::string& target);
  // Removes a temporary file that is not wanted.
  void (*remove)(const std::string& temporary);

  // The streams that an output is written through, as the help names them.
  std::string_view streamsForHelp;
};

// The console, or whatever standard output and error are.
struct SystemConsole {
  // Standard error is a terminal that a person watches (on Windows a
  // console, not a file, a pipe or NUL).
  bool (*errorIsTerminal)();
  // Writes `text` (UTF-8) to standard output or error: its bytes, or on a
  // Windows console its characters, whatever code page the console has.
  // 0, or the system's error number of a write that failed.
  int (*write)(std::FILE* stream, std::string_view text);
  // The console was opened for this process alone (a double click, a file
  // dropped on the program) and closes when it ends.
  bool (*isOwn)();
  // Waits at most `milliseconds` for Enter on standard input: whether it came.
  bool (*enterWithin)(int milliseconds);
};

// The process and the programs it starts.
struct SystemProcess {
  // The process's id, for names of its own.
  unsigned long long (*id)();
  // Starts the program at `path` with `folder` as its working folder and
  // `file` its one argument (none when ""), and lets it run on its own: ""
  // or the system's reason why it can't.
  std::string (*startProgram)(const std::string& path, const std::string& file, const std::string& folder);
  // The environment's variable `name` in UTF-8; "" when it is not set.
  std::string (*environment)(const char* name);
};

// GDAL, which only convert and check's question "is this a raster?" need:
// on POSIX systems in a module beside the program, loaded on the first call;
// on Windows linked into the program.
struct SystemGdal {
  // convert's work (raster_conversion.h); a bad input naming the module when
  // it can't be loaded.
  ToolResult (*convert)(const ConvertRequest& request, const Progress& progress);
  // GDAL opens the file at `path` as a raster; false when it can't be asked.
  bool (*isRaster)(const std::string& path);
  // "" when PROJ has its database; otherwise what is missing, naming proj.db.
  std::string (*projDataProblem)();
  // The short names of the raster drivers of this GDAL, each followed by a
  // blank; "" when it can't be asked.
  std::string (*rasterDrivers)();
};

struct ToolSystem {
  SystemFiles files;
  SystemConsole console;
  SystemProcess process;
  SystemGdal gdal;
};

// Closes a file that was written, as both systems do: 0 or the C runtime's
// error number (EIO where it sets none).
int closeWrittenFile(std::FILE* file);

// Each part of the operating system's record, from its system's file.
SystemFiles systemFiles();
SystemConsole systemConsole();
SystemProcess systemProcess();
SystemGdal systemGdal();

// The operating system's record, and the one in use.
ToolSystem operatingSystem();
extern ToolSystem toolSystem;
