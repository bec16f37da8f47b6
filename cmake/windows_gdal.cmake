# The static GDAL (with PROJ and SQLite) that haldrun-terrain.exe links, for
# this build's ABI: scripts/windows-gdal builds it once into a cache outside
# the tree (several minutes cold, then at once) and names its prefix, which
# gives GDAL::GDAL. HALDRUN_GDAL_PREFIX names a prefix of one's own instead.
set(HALDRUN_GDAL_PREFIX "" CACHE PATH "A static GDAL for this ABI made by scripts/windows-gdal (found when empty)")
set(haldrun_gdal_prefix "${HALDRUN_GDAL_PREFIX}")
if(haldrun_gdal_prefix STREQUAL "")
  # Asked at every configure: a warm cache answers at once, and a changed
  # recipe or source version gets its own prefix.
  message(STATUS "Static GDAL for ${CMAKE_SYSTEM_PROCESSOR} Windows: scripts/windows-gdal ${CMAKE_SYSTEM_PROCESSOR}")
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-gdal ${CMAKE_SYSTEM_PROCESSOR}
    OUTPUT_VARIABLE haldrun_gdal_prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE haldrun_gdal_result)
  if(NOT haldrun_gdal_result EQUAL 0)
    message(FATAL_ERROR "scripts/windows-gdal ${CMAKE_SYSTEM_PROCESSOR} failed (${haldrun_gdal_result}): "
                        "haldrun-terrain.exe needs its static GDAL")
  endif()
endif()
include(${haldrun_gdal_prefix}/haldrun-gdal.cmake)
set(HALDRUN_GDAL_LICENSES ${haldrun_gdal_prefix}/licenses)
message(STATUS "Static GDAL ${GDAL_VERSION}: ${haldrun_gdal_prefix}")
