# Run by CPack on the staged install before it packs it: removes from the
# programs the compiler's .comment and .note sections, which a plain strip
# keeps and Debian's own packaging tools remove.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/* ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_TOMBOLA_STRIP} --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CPACK_TOMBOLA_STRIP} failed on ${program}")
  endif()
endforeach()
