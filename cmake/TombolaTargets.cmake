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

# tombola_precompile_headers()
#
# Called once, after every folder: each target of the project that sees Qt
# Widgets' headers (it links Qt6::Widgets, or a library that links it
# PUBLIC) compiles its sources with one precompiled set of Qt's and the
# standard library's most used headers, made once for the whole tree:
# parsing those headers afresh is most of a source's compile time. The set
# is made by a host target of the same compile flags as those who take it
# (tombola_pch_qt; with GoogleTest's header for the tests,
# tombola_pch_qt_test; on Windows, whose executables see a macro of Qt's
# entry point, tombola_pch_qt_exe and tombola_pch_qt_gui for the other
# executables). It holds
# only headers of Qt Core, Gui and Widgets, which every such target may
# include, so it lets no source reach a module it does not link; a header
# a source forgets to include is still found missing by clang-tidy
# (tools/check-tidy.sh), which compiles without the set. The fuzzers, built
# with flags of their own, and the Qt-free core go without.
# TOMBOLA_PCH=OFF leaves the set out everywhere (the Debian package's build:
# g++'s precompiled headers make its debugging symbols differ from one
# build to the next).
option(TOMBOLA_PCH "Compile the Qt targets with precompiled headers" ON)
set(tombola_pch_headers
  <algorithm> <array> <functional> <memory> <optional> <string> <vector>
  <QApplication> <QByteArray> <QColor> <QComboBox> <QDateTime> <QDialog> <QDir> <QEvent>
  <QFile> <QFileInfo> <QFont> <QFontMetricsF> <QImage> <QLabel> <QLineEdit> <QObject>
  <QPainter> <QPointer> <QPushButton> <QRegularExpression> <QString> <QStringList>
  <QTimer> <QVBoxLayout> <QWidget>)

# Whether <target> sees Qt6::Widgets: among its own links, or among the
# PUBLIC links of the project's libraries it links, followed down.
function(tombola_sees_widgets target links_property out)
  get_target_property(links ${target} ${links_property})
  set(sees OFF)
  foreach(link IN LISTS links)
    if(link STREQUAL "Qt6::Widgets")
      set(sees ON)
    elseif(TARGET ${link} AND link MATCHES "^tombola_")
      tombola_sees_widgets(${link} INTERFACE_LINK_LIBRARIES sees)
    endif()
    if(sees)
      break()
    endif()
  endforeach()
  set(${out} ${sees} PARENT_SCOPE)
endfunction()

# The targets of <dir> and of its folders inside the project.
function(tombola_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subdir} NORMALIZE inside)
    if(inside)
      tombola_collect_targets(${subdir} more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The host <name> of the set, made on first use: an executable (with a main
# of nothing) when <kind> is EXECUTABLE, else a library of objects; linking
# <links>, and with <extra> headers after the set.
function(tombola_pch_host name kind links extra)
  if(TARGET ${name})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  if(kind STREQUAL "EXECUTABLE")
    file(WRITE ${source} "// The host of the precompiled headers: nothing of its own.\nint main(int, char **) { return 0; }\n")
    add_executable(${name} EXCLUDE_FROM_ALL ${source})
  else()
    file(WRITE ${source} "// The host of the precompiled headers: nothing of its own.\n")
    add_library(${name} OBJECT ${source})
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${links} tombola_flags)
  target_precompile_headers(${name} PRIVATE ${tombola_pch_headers} ${extra})
endfunction()

function(tombola_precompile_headers)
  if(NOT TOMBOLA_PCH OR NOT TARGET Qt6::Widgets)
    return()
  endif()
  tombola_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if("-fsanitize=fuzzer" IN_LIST options)
      continue()
    endif()
    tombola_sees_widgets(${target} LINK_LIBRARIES sees)
    if(NOT sees)
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if("GTest::gtest" IN_LIST links)
      set(host tombola_pch_qt_test)
      tombola_pch_host(${host} EXECUTABLE "Qt6::Widgets;GTest::gtest" <gtest/gtest.h>)
    elseif(type STREQUAL "EXECUTABLE" AND WIN32)
      # Qt's entry point defines its macro for programs of the graphical
      # subsystem only.
      get_target_property(gui ${target} WIN32_EXECUTABLE)
      set(host tombola_pch_qt_exe)
      if(gui)
        set(host tombola_pch_qt_gui)
      endif()
      tombola_pch_host(${host} EXECUTABLE Qt6::Widgets "")
      set_target_properties(${host} PROPERTIES WIN32_EXECUTABLE "${gui}")
    else()
      set(host tombola_pch_qt)
      tombola_pch_host(${host} LIBRARY Qt6::Widgets "")
    endif()
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()
