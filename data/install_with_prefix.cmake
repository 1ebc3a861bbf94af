# Included by the install step: writes the desktop entry and the manual page with the folders of
# the prefix being installed to, and installs them. The SNOWFALL_* variables come from
# data/CMakeLists.txt; CMAKE_INSTALL_PREFIX is the prefix of this install. With
# SNOWFALL_COMPRESS_MANUAL the manual page is installed compressed, as Debian wants it.

# A GNUInstallDirs folder as it is on the installed system: relative ones lie under the prefix.
function(installed_folder result folder)
  if(IS_ABSOLUTE "${folder}")
    set(${result} "${folder}" PARENT_SCOPE)
  else()
    set(${result} "${CMAKE_INSTALL_PREFIX}/${folder}" PARENT_SCOPE)
  endif()
endfunction()

installed_folder(SNOWFALL_FULL_BINDIR "${SNOWFALL_BINDIR}")
installed_folder(SNOWFALL_FULL_DATADIR "${SNOWFALL_DATADIR}")
installed_folder(SNOWFALL_FULL_MANDIR "${SNOWFALL_MANDIR}")
set(SNOWFALL_PICTURES "${SNOWFALL_FULL_DATADIR}/snowfall/pictures")

configure_file("${SNOWFALL_TEMPLATES}/snowfall.desktop.in" "${SNOWFALL_WRITE_DIR}/${SNOWFALL_APP_ID}.desktop" @ONLY)
configure_file("${SNOWFALL_TEMPLATES}/snowfall.6.in" "${SNOWFALL_WRITE_DIR}/snowfall.6" @ONLY)

# file(INSTALL) puts DESTDIR in front and lists the files in the install manifest.
file(INSTALL DESTINATION "${SNOWFALL_FULL_DATADIR}/applications" TYPE FILE
  FILES "${SNOWFALL_WRITE_DIR}/${SNOWFALL_APP_ID}.desktop")
set(manual "${SNOWFALL_WRITE_DIR}/snowfall.6")
if(SNOWFALL_COMPRESS_MANUAL)
  # No name or time in the header, so that the same sources give the same file.
  execute_process(COMMAND gzip -9 -n -f "${manual}" RESULT_VARIABLE gzip_failed)
  if(gzip_failed)
    message(FATAL_ERROR "gzip could not compress the manual page ${manual}")
  endif()
  set(manual "${manual}.gz")
endif()
file(INSTALL DESTINATION "${SNOWFALL_FULL_MANDIR}/man6" TYPE FILE FILES "${manual}")
