# The download for Windows users: one zip per ABI, haldrun-<version>-win64.zip
# or -win32.zip in the build folder, made by the `package` target (CPack). Its
# one top folder holds the viewer's programs (one per build), the sample terrain as myterrain.txt,
# so that a double-click on any program shows a picture, README.txt, the
# guide, written from the sections of docs/guide.md marked for it, and the
# terrain tool haldrun-terrain.exe with PROJ's database proj.db beside it and
# the licences of the libraries built into it in licenses/.

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(haldrun_abi win64)
  set(haldrun_bits 64)
else()
  set(haldrun_abi win32)
  set(haldrun_bits 32)
endif()

# The download promises the tool, linked with a GDAL whose licences it
# carries (scripts/windows-gdal's prefix has them in licenses/).
if(NOT TARGET haldrun-terrain)
  message(STATUS "No Windows package: it holds haldrun-terrain.exe (HALDRUN_TERRAIN_TOOL is off)")
  return()
endif()
if(NOT HALDRUN_GDAL_LICENSES)
  message(STATUS "No Windows package: the GDAL linked has no licenses/ folder for the zip "
                 "(scripts/windows-gdal's has)")
  return()
endif()

# The sample landscape is what the cross build makes for its end-to-end tests.
set(haldrun_sample_terrain ${CMAKE_BINARY_DIR}/tests/e2e/sample-terrain.txt)
if(NOT TARGET e2e_inputs)
  message(STATUS "No Windows package: it takes the sample terrain of the end-to-end tests, "
                 "which only a cross build with HALDRUN_TESTS makes")
  return()
endif()

set(haldrun_guide ${CMAKE_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${haldrun_guide}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/docs/guide.md -DOUTPUT=${haldrun_guide}
          "-DTITLE=Haldrun ${PROJECT_VERSION} for ${haldrun_bits}-bit Windows"
          -P ${CMAKE_CURRENT_LIST_DIR}/guide_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide.md ${CMAKE_CURRENT_LIST_DIR}/guide_text.cmake
  COMMENT "Writing README.txt, the guide, from docs/guide.md"
  VERBATIM)
add_custom_target(guide_text ALL DEPENDS ${haldrun_guide})

list(TRANSFORM HALDRUN_BUILDS PREPEND haldrun- OUTPUT_VARIABLE haldrun_programs)
install(TARGETS ${haldrun_programs} RUNTIME DESTINATION . COMPONENT download)
install(FILES ${haldrun_sample_terrain} DESTINATION . RENAME myterrain.txt COMPONENT download)
install(FILES ${haldrun_guide} DESTINATION . COMPONENT download)
install(TARGETS haldrun-terrain RUNTIME DESTINATION . COMPONENT download)
install(FILES ${HALDRUN_GDAL_PROJ_DATA}/proj.db DESTINATION . COMPONENT download)
install(DIRECTORY ${HALDRUN_GDAL_LICENSES}/ DESTINATION licenses COMPONENT download)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME haldrun)
set(CPACK_PACKAGE_VENDOR Haldrun)
set(CPACK_PACKAGE_FILE_NAME haldrun-${PROJECT_VERSION}-${haldrun_abi})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Only the download's files, whatever else the project may install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Haldrun;download;/")
include(CPack)
