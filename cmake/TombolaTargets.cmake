# SPDX-License-Identifier: GPL-3.0-or-later
# What every target of the project shares, and the one way a library is made.

# The house's warnings, and with TOMBOLA_SANITIZE the sanitizers, as usage
# requirements of an interface target. Every target of the project links it
# PRIVATE: the flags reach its own sources and no one else's.
add_library(tombola_flags INTERFACE)
target_compile_options(tombola_flags INTERFACE
  $<IF:$<CXX_COMPILER_ID:MSVC>,/W4,-Wall;-Wextra;-Wpedantic>)
if(TOMBOLA_SANITIZE AND TOMBOLA_TSAN)
  message(FATAL_ERROR "TOMBOLA_SANITIZE and TOMBOLA_TSAN exclude each other: one sanitizer build each")
endif()
if(TOMBOLA_SANITIZE)
  target_compile_options(tombola_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tombola_flags INTERFACE -fsanitize=address,undefined)
endif()
if(TOMBOLA_TSAN)
  target_compile_options(tombola_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tombola_flags INTERFACE -fsanitize=thread)
endif()

# tombola_add_library(<name> [INTERFACE] [<source>...])
#
# The library of the folder this is called from. Its headers are included as
# "<folder>/<header>.h", and only by its own sources and by targets that link
# it: the library's include root in the build tree holds nothing but a link
# named <folder> to this folder, and is given to those who link it. A header
# of a library that is not linked is therefore not found. Link the libraries
# whose headers the library's own headers include PUBLIC, the others PRIVATE.
function(tombola_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "INTERFACE" "" "")
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC RESULT failed)
  if(failed)
    # A file system without links (Windows without the right to make them):
    # one forwarding header a header instead.
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(header IN LISTS headers)
      file(CONFIGURE OUTPUT ${root}/${folder}/${header}
           CONTENT "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${header}\"\n")
    endforeach()
  endif()

  if(arg_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
  else()
    add_library(${name} STATIC ${arg_UNPARSED_ARGUMENTS})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PRIVATE tombola_flags)
  endif()
endfunction()

# tombola_add_program_library(<name> <source>...)
#
# A shared library that the program loads only when it needs it
# (platform/programlibrary.h), so that starting the program does not load
# what the library links. Its sources include the headers of the folder it is
# made in, as the folder's own library does, and it holds all it calls: it
# links nothing of the program's static libraries, whose code would then live
# twice in the process. It is built into lib/ of the build tree, which every
# program of the build tree finds by its run path, and installed into the
# program's own folder of libraries (tombola_library_dir, no run path needed:
# the program names the folder), or beside the program where there is no run
# path (Windows). Tests that call into it directly link it.
include(GNUInstallDirs)
set(tombola_library_dir ${CMAKE_INSTALL_FULL_LIBDIR}/tombola)
set(CMAKE_BUILD_RPATH ${PROJECT_BINARY_DIR}/lib)
function(tombola_add_program_library name)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  add_library(${name} SHARED ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_BINARY_DIR}/include/tombola_${folder})
  target_link_libraries(${name} PRIVATE tombola_flags)
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
  if(WIN32)
    # <name>.dll whatever the compiler, as Qt's loader asks for it; every
    # symbol exported, not only the entry, for the tests that link it.
    set_target_properties(${name} PROPERTIES PREFIX "")
    if(MINGW)
      target_link_options(${name} PRIVATE -Wl,--export-all-symbols)
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    # A symbol the library lacks is found now, not when it is loaded. (The
    # sanitizers' runtime is the program's, so not in their builds.)
    if(NOT TOMBOLA_SANITIZE AND NOT TOMBOLA_TSAN AND NOT APPLE)
      target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tombola NAMELINK_SKIP)
  endif()
endfunction()
