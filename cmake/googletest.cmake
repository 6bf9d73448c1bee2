# SPDX-License-Identifier: GPL-3.0-or-later
# GoogleTest built from source for the target system: a cross build finds no
# installed copy for it. Debian's googletest package ships the sources.
set(TOMBOLA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target system")
if(NOT EXISTS ${TOMBOLA_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TOMBOLA_GTEST_SOURCE} (Debian package googletest)")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# SYSTEM: warnings of our own flags in its headers are not ours to fix.
# It names its targets GTest::gtest, GTest::gmock, ... as find_package does.
add_subdirectory(${TOMBOLA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
