# Whether haldrun-terrain, the tool that converts elevation rasters, is built:
# the option HALDRUN_TERRAIN_TOOL, on by default where a GDAL can be had for
# it, and with it off nothing of the tool is configured or built. The GDAL:
# - on a host building for itself, the system's GDAL 3 (Debian: libgdal-dev);
# - for Windows, the prefix HALDRUN_GDAL_PREFIX names (a GDAL with its CMake
#   package: scripts/windows-gdal's, or MSYS2's mingw-w64-x86_64-gdal); else,
#   on a Linux host with apt-get, the static GDAL that scripts/windows-gdal
#   builds from Debian's source packages; else a GDAL that the toolchain
#   finds for Windows (MSYS2's own on Windows).
# Sets haldrun_gdal_from to "system", "prefix", "script" or "toolchain" for
# cmake/windows_gdal.cmake.

if(WIN32)
  set(HALDRUN_GDAL_PREFIX "" CACHE PATH
      "A GDAL for the Windows ABI built for, with GDAL's CMake package (when empty: scripts/windows-gdal's)")
  string(CONCAT haldrun_tool_advice
    "set HALDRUN_GDAL_PREFIX to a GDAL for this ABI with its CMake package (MSYS2: pacman -S "
    "mingw-w64-x86_64-gdal, then -DHALDRUN_GDAL_PREFIX=C:/msys64/mingw64), or build on Debian, "
    "where scripts/windows-gdal makes one")
else()
  set(haldrun_tool_advice "install GDAL 3 with its headers (Debian: libgdal-dev)")
endif()

# Looked for only when the tool may be built: off, nothing is searched or run.
set(haldrun_gdal_from "")
if(NOT DEFINED HALDRUN_TERRAIN_TOOL OR HALDRUN_TERRAIN_TOOL)
  if(NOT WIN32)
    find_package(GDAL 3.0 QUIET)
    if(GDAL_FOUND)
      set(haldrun_gdal_from system)
    endif()
  elseif(HALDRUN_GDAL_PREFIX)
    set(haldrun_gdal_from prefix)
  else()
    if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
      # What scripts/windows-gdal runs: bash, apt-get source (dpkg-source) and tclsh.
      find_program(HALDRUN_BASH bash)
      find_program(HALDRUN_APT_GET apt-get)
      find_program(HALDRUN_DPKG_SOURCE dpkg-source)
      find_program(HALDRUN_TCLSH tclsh)
    endif()
    if(HALDRUN_BASH AND HALDRUN_APT_GET AND HALDRUN_DPKG_SOURCE AND HALDRUN_TCLSH)
      set(haldrun_gdal_from script)
    else()
      find_package(GDAL CONFIG QUIET)
      if(GDAL_FOUND)
        set(haldrun_gdal_from toolchain)
      endif()
    endif()
  endif()
endif()

if(haldrun_gdal_from STREQUAL "")
  option(HALDRUN_TERRAIN_TOOL "Build haldrun-terrain, the tool that converts rasters (needs GDAL)" OFF)
else()
  option(HALDRUN_TERRAIN_TOOL "Build haldrun-terrain, the tool that converts rasters (needs GDAL)" ON)
endif()

if(NOT HALDRUN_TERRAIN_TOOL)
  message(STATUS "haldrun-terrain is left out (HALDRUN_TERRAIN_TOOL is off): to build it, "
                 "${haldrun_tool_advice}, and -DHALDRUN_TERRAIN_TOOL=ON")
elseif(haldrun_gdal_from STREQUAL "")
  message(FATAL_ERROR "HALDRUN_TERRAIN_TOOL is on, but there is no GDAL for haldrun-terrain: "
                      "${haldrun_tool_advice}")
endif()
