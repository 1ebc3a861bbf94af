# embed_files(<name> <output.cpp> <files...>)
# Writes a source file that defines, for each file, a function returning its bytes:
# assets/background.jpg becomes `std::span<const std::uint8_t> embedded::background_jpg()`.
function(embed_files name output)
  set(files ${ARGN})
  set(absolute)
  foreach(file IN LISTS files)
    list(APPEND absolute ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  # A ";" would split the argument on the command line: pass the list joined by "|".
  string(JOIN "|" joined ${absolute})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DFILES=${joined}" -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedScript.cmake
    DEPENDS ${absolute} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/EmbedScript.cmake
    COMMENT "Embedding ${name}"
    VERBATIM)
endfunction()
