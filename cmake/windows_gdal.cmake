# The GDAL that haldrun-terrain.exe links, for this build's ABI, through
# GDAL's own CMake package (find_package(GDAL CONFIG): GDAL::GDAL with PROJ
# and what they need). Where from, cmake/terrain_tool.cmake decided:
# HALDRUN_GDAL_PREFIX; or the static GDAL that scripts/windows-gdal builds
# once into a cache outside the tree (several minutes cold, then at once);
# or one the toolchain finds. The package takes proj.db and, when the prefix
# has them, the licences of the libraries built in from beside it.
set(haldrun_gdal_prefix "${HALDRUN_GDAL_PREFIX}")
if(haldrun_gdal_from STREQUAL "script")
  # Asked at every configure: a warm cache answers at once, and a changed
  # recipe or source version gets its own prefix.
  message(STATUS "Static GDAL for ${CMAKE_SYSTEM_PROCESSOR} Windows: scripts/windows-gdal ${CMAKE_SYSTEM_PROCESSOR}")
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-gdal ${CMAKE_SYSTEM_PROCESSOR}
    OUTPUT_VARIABLE haldrun_gdal_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE haldrun_gdal_result)
  if(NOT haldrun_gdal_result EQUAL 0)
    message(FATAL_ERROR "scripts/windows-gdal ${CMAKE_SYSTEM_PROCESSOR} failed (${haldrun_gdal_result}): "
                        "haldrun-terrain.exe needs its static GDAL (or -DHALDRUN_TERRAIN_TOOL=OFF)")
  endif()
endif()

# A prefix other than the one the cache found GDAL in (a new recipe, another
# HALDRUN_GDAL_PREFIX): what was found in the old one is looked for again.
if(NOT haldrun_gdal_prefix STREQUAL "" AND GDAL_DIR)
  get_filename_component(haldrun_gdal_prefix "${haldrun_gdal_prefix}" ABSOLUTE)
  get_filename_component(haldrun_old_prefix "${GDAL_DIR}/../../.." ABSOLUTE)
  if(NOT haldrun_old_prefix STREQUAL haldrun_gdal_prefix)
    get_cmake_property(haldrun_cached CACHE_VARIABLES)
    foreach(haldrun_variable IN LISTS haldrun_cached)
      string(FIND "${${haldrun_variable}}" "${haldrun_old_prefix}/" haldrun_at)
      if(haldrun_at EQUAL 0)
        unset(${haldrun_variable} CACHE)
      endif()
    endforeach()
  endif()
endif()

if(NOT haldrun_gdal_prefix STREQUAL "")
  # A cross build finds packages under its roots only (the toolchain files'
  # CMAKE_FIND_ROOT_PATH_MODE_PACKAGE), never the host's GDAL or PROJ.
  set(haldrun_saved_roots "${CMAKE_FIND_ROOT_PATH}")
  set(haldrun_saved_prefixes "${CMAKE_PREFIX_PATH}")
  if(CMAKE_CROSSCOMPILING)
    list(APPEND CMAKE_FIND_ROOT_PATH "${haldrun_gdal_prefix}")
  else()
    list(APPEND CMAKE_PREFIX_PATH "${haldrun_gdal_prefix}")
  endif()
endif()
find_package(GDAL CONFIG)
if(NOT haldrun_gdal_prefix STREQUAL "")
  set(CMAKE_FIND_ROOT_PATH "${haldrun_saved_roots}")
  set(CMAKE_PREFIX_PATH "${haldrun_saved_prefixes}")
endif()
if(NOT GDAL_FOUND)
  message(FATAL_ERROR "No GDAL CMake package (GDALConfig.cmake) in '${haldrun_gdal_prefix}': "
                      "HALDRUN_GDAL_PREFIX names a GDAL installed with its CMake files, for this ABI")
endif()

# The prefix the package came from: <prefix>/lib/cmake/gdal.
get_filename_component(haldrun_gdal_root "${GDAL_DIR}/../../.." ABSOLUTE)
set(HALDRUN_GDAL_PROJ_DATA "${haldrun_gdal_root}/share/proj")
if(NOT EXISTS "${HALDRUN_GDAL_PROJ_DATA}/proj.db")
  message(FATAL_ERROR "${HALDRUN_GDAL_PROJ_DATA}/proj.db is missing: haldrun-terrain.exe needs PROJ's database")
endif()
set(HALDRUN_GDAL_LICENSES "")
if(IS_DIRECTORY "${haldrun_gdal_root}/licenses")
  set(HALDRUN_GDAL_LICENSES "${haldrun_gdal_root}/licenses")
endif()
# The driver modules compiled in, as the prefix's gdal-config names them (raw
# stands for EHdr, ENVI and GDAL's other raw formats), for the tool to say what
# this build reads; empty where the prefix has no gdal-config. The program
# itself asks GDAL (GDALGetDriverCount) for the drivers registered.
set(HALDRUN_GDAL_DRIVERS "")
if(EXISTS "${haldrun_gdal_root}/bin/gdal-config")
  file(STRINGS "${haldrun_gdal_root}/bin/gdal-config" haldrun_formats REGEX "^CONFIG_FORMATS=")
  string(REGEX REPLACE "^CONFIG_FORMATS=\"(.*)\"$" "\\1" haldrun_formats "${haldrun_formats}")
  separate_arguments(HALDRUN_GDAL_DRIVERS UNIX_COMMAND "${haldrun_formats}")
  list(REMOVE_DUPLICATES HALDRUN_GDAL_DRIVERS)
endif()
list(LENGTH HALDRUN_GDAL_DRIVERS haldrun_driver_count)
message(STATUS "GDAL ${GDAL_VERSION} for Windows, ${haldrun_driver_count} driver modules: ${haldrun_gdal_root}")
