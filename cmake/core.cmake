# The Qt-free core alone: the card model, the generator, the game and the count reader, with
# their tests. Included from the top-level CMakeLists.txt when TOMBOLA_GUI is
# off, which is how the Windows cross build (tools/mingw-w64.cmake) is made.
set(TOMBOLA_BENCH OFF)

add_subdirectory(card)
add_subdirectory(generation)
add_subdirectory(game)
add_subdirectory(countreader)

if(TOMBOLA_TESTS)
  enable_testing()
  if(CMAKE_CROSSCOMPILING)
    include(${CMAKE_CURRENT_LIST_DIR}/googletest.cmake)
  else()
    find_package(GTest REQUIRED)
  endif()
  add_subdirectory(tests)
endif()
