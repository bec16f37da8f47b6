// Where PROJ finds its database, proj.db, which turning coordinates from one
// system into another needs (--bounds-lonlat). On POSIX systems it is PROJ's
// installation (proj_data_posix.cpp); on Windows the proj.db beside the
// program and nowhere else (proj_data_windows.cpp), never a path compiled
// into the library.
#pragma once

#include <string>

// Points PROJ at the program's own proj.db where the system asks for it.
void useProjDataBesideProgram();

// "" when PROJ has its database; otherwise what is missing, naming proj.db.
std::string projDataProblem();
