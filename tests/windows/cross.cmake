# SPDX-License-Identifier: GPL-3.0-or-later
# The tests of the whole program's Windows build (tools/windows-build.sh with
# TOMBOLA_WINDOWS_TESTS=ON), run under Wine by tests/windows/program_test.sh.
# Included from tests/CMakeLists.txt in that build instead of the folders' own
# lists: these are the tests that apply to Windows. Left out: the tests of the
# layout and the pixels (Wine's fonts are not Windows' and not Linux's), those
# that need Linux's tools or POSIX calls (CUPS, poppler, mounts, fork, pipes,
# file size limits, /proc: the pictures' plugin check), and those of
# speech-dispatcher.
set(tests ${PROJECT_SOURCE_DIR}/tests)

add_subdirectory(${tests}/generation ${CMAKE_CURRENT_BINARY_DIR}/generation)
add_subdirectory(${tests}/game ${CMAKE_CURRENT_BINARY_DIR}/game)
add_subdirectory(${tests}/countreader ${CMAKE_CURRENT_BINARY_DIR}/countreader)

tombola_add_test(printing_count SOURCES ${tests}/printing/count_test.cpp LIBS tombola_printing)
tombola_add_test(printing_countprompt SOURCES ${tests}/printing/countprompt_test.cpp LIBS tombola_printing tombola_print QT)
tombola_add_test(sheet_layout SOURCES ${tests}/sheet/sheetlayout_test.cpp LIBS tombola_sheet)
# The sheet window's printing tests hold its frame to the Linux offscreen
# platform's (2 units a side; none on Windows'), and are left to Linux.
tombola_add_test(sheet_frmcart QT
  SOURCES ${tests}/sheet/frmcart_load_test.cpp
  LIBS tombola_sheet tombola_designer tombola_settings tombola_print Qt6::Test)
tombola_add_test(board_window_test SOURCES ${tests}/board/window_test.cpp ${tests}/board/fake_voice.h ${tombola_file_size_limit}
  ${tombola_read_only_folder}
  LIBS tombola_board tombola_platform tombola_print tombola_generation Qt6::Test QT)
# The program's flow (startup_program) gives each step 5 s, which Wine's
# first windows overrun on a busy machine; windows_e2e runs that flow with
# the real program instead.
# Its full-disk case needs a limit of file sizes (RLIMIT_FSIZE), which
# Windows lacks, and its read-only folder a bind mount or taken-away
# permissions, which Wine's drive does not honour: under Wine those two
# would skip, and one skipped case reports the whole executable skipped.
set(board_window_not_on_windows
  "GTEST_FILTER=-BoardWindow.AFullDiskPlaysOnAndSaysSoOnce:BoardWindow.AReadOnlyFolderStillPlaysAndSaysSoOnce")
# On the offscreen platform under Wine the board's own windows are measured
# with the offscreen font database's stand-in face, wider than any the
# windows are laid out for; their sizes are checked on Windows' own platform
# below, with Windows' fonts.
set_property(TEST board_window_test APPEND PROPERTY ENVIRONMENT
  "${board_window_not_on_windows}:BoardWindow.TheBoardsOwnWindowsFollowItsSizeAndTheirTextsFit")
# Again on Windows' own platform, the one users have, on the Xvfb display
# that program_test.sh gives the tests (large enough for the board's
# 3840x2160); left out where there is none.
tombola_add_test_again(board_window_test_windows_platform board_window_test
  ENVIRONMENT "WINEQT_QPA_PLATFORM=windows" ${board_window_not_on_windows})
# The board's presenter, the start-up window, the designer and the print run:
# their behaviour, offscreen.
tombola_add_test(board_presenter_test SOURCES ${tests}/board/presenter_test.cpp ${tests}/board/summary_test.cpp
  ${tests}/board/options_test.cpp LIBS tombola_board tombola_generation)
tombola_add_test(startup_splash QT SOURCES ${tests}/startup/splash_test.cpp
  LIBS tombola_startup tombola_platform tombola_settings tombola_resources Qt6::Test)
tombola_add_test(designer_frmscegli QT SOURCES ${tests}/designer/frmscegli_test.cpp
  LIBS tombola_designer tombola_settings tombola_print Qt6::Test)
# The designer's picture choice is left to Linux: its cases of file names
# that are not valid UTF-8 and of folders closed to the user take POSIX
# calls (setfsuid, chmod).
# The print run's full-disk cases need a limit of file sizes, which Windows
# lacks (one skipped case would report the whole executable skipped).
tombola_add_test(printing_printrun QT SOURCES ${tests}/printing/printrun_test.cpp ${tombola_file_size_limit}
  LIBS tombola_printing tombola_print)
set_property(TEST printing_printrun APPEND PROPERTY ENVIRONMENT
  "GTEST_FILTER=-RegisterFileTest.AFullDiskKeepsTheCardsWrittenBeforeIt:RegisterFileTest.AFullDiskBeforeTheFirstLineLeavesNoFile")
# The real Qt dialogs, but for two kinds: Windows' print dialog is Windows'
# own, not a Qt window a test can answer, so that it never closes (the
# printer's cases, and the cancelled dialogs, the printer's among them); and
# the font dialog's cases choose faces of Linux's fonts, which the offscreen
# platform's font database under Wine does not have (it offers its one
# stand-in face). On Windows' own platform under Wine two of those three
# pass; in the third, "Comic Sans MS" (which Wine lacks) confirmed
# unchanged comes back as its stand-in "Comic Neue", not as asked: yet to be
# looked into. The font dialog is opened and closed on Windows' own platform
# by windows_e2e.
tombola_add_test(platform_dialogs QT SOURCES ${tests}/platform/dialogs_test.cpp LIBS tombola_platform tombola_print Qt6::Test)
set_property(TEST platform_dialogs APPEND PROPERTY ENVIRONMENT
  "GTEST_FILTER=-FontDialog.*:CommonDialogs.*:PrinterDialog.*")
