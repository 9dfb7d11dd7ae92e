# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it packs them. Strips every ELF file
# as dh_strip does, so every program lands stripped wherever CMake installed
# it: the debugging symbols go, and with them the .comment and .note sections.
if(NOT CPACK_TOVRIN_STRIP)
  message(FATAL_ERROR "Kein strip gefunden: die Programme des Pakets blieben ungekürzt.")
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  get_filename_component(name "${file}" NAME)
  if(name MATCHES "\\.so(\\.|$)")
    set(how --strip-unneeded)
  else()
    set(how --strip-all)
  endif()
  execute_process(COMMAND "${CPACK_TOVRIN_STRIP}" ${how} --remove-section=.comment --remove-section=.note "${file}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
