# What turns the plug-in into the file users get, the Windows DLL: build paths stay out of its
# bytes, it carries a version resource and the image version, runs as a GUI-subsystem DLL with
# no link timestamp, and ships stripped, its debug information in bevelkit.dll.debug
# beside it (found through .gnu_debuglink, so `addr2line -e bevelkit.dll.debug` resolves a crash
# address). Two builds of the same sources in different folders give the same bytes.

# Only the Windows DLL ships; the native library keeps its real paths for the debugger.
if(NOT WIN32)
  return()
endif()

# The build folder is mapped last so that it wins when it lies inside the source folder. Every
# Windows program built after this point gets the mapping too: the playground ships as well.
add_compile_options(
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}=/bevelkit
  -ffile-prefix-map=${CMAKE_BINARY_DIR}=/bevelkit/build)
target_compile_options(bevelkit PRIVATE
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}=/bevelkit
  -ffile-prefix-map=${CMAKE_BINARY_DIR}=/bevelkit/build)
# Built without exceptions, the plug-in's own code needs no unwind tables (a debugger unwinds
# from the .debug_frame that -g writes into the debug file instead), and no compiler
# signatures either.
target_compile_options(bevelkit PRIVATE -fno-asynchronous-unwind-tables -fno-ident)

enable_language(RC)
configure_file(${CMAKE_SOURCE_DIR}/core/version.rc.in ${CMAKE_BINARY_DIR}/bevelkit_version.rc @ONLY)
target_sources(bevelkit PRIVATE ${CMAKE_BINARY_DIR}/bevelkit_version.rc)
# VERSION becomes the image version fields of the PE header (CMake passes it to the linker).
set_target_properties(bevelkit PROPERTIES VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
target_link_options(bevelkit PRIVATE -Wl,--subsystem,windows -Wl,--no-insert-timestamp)
# objcopy writes the PE header anew and stamps it with SOURCE_DATE_EPOCH, else with the time of
# day; 0 is what the linker's --no-insert-timestamp writes.
set(bk_objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
add_custom_command(TARGET bevelkit POST_BUILD
  COMMAND ${bk_objcopy} --only-keep-debug bevelkit.dll bevelkit.dll.debug
  COMMAND ${bk_objcopy} --strip-all --add-gnu-debuglink=bevelkit.dll.debug bevelkit.dll
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  BYPRODUCTS ${CMAKE_BINARY_DIR}/bevelkit.dll.debug
  VERBATIM)

# The zip: `cmake --install build/win32 --prefix DIR` lays it out and tools/pack-zip packs it,
# with its entries sorted, dated and moded alike wherever it is made. bk_release_files builds
# everything the install takes from the build folder.
add_custom_target(bk_release_files)
add_dependencies(bk_release_files bevelkit)
install(FILES $<TARGET_FILE:bevelkit> ${CMAKE_BINARY_DIR}/bevelkit.dll.debug DESTINATION .)
install(FILES docs/user-guide.md DESTINATION . RENAME README.txt)
install(FILES LICENSE CHANGELOG.md docs/reference.md DESTINATION .)
install(DIRECTORY docs/pictures/ DESTINATION pictures FILES_MATCHING PATTERN "*.png")
