# wayland_protocol_sources(<target> <protocol.xml>...)
# Generates, with wayland-scanner, each protocol's client header and code into the build folder and
# adds them to <target>. A protocol is named relative to wayland-protocols, or by its full path
# (another package's). A source includes the header by the protocol's file name:
# "stable/xdg-shell/xdg-shell.xml" gives "xdg-shell-client-protocol.h".
pkg_check_modules(WAYLAND_PROTOCOLS REQUIRED wayland-protocols)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_check_modules(WAYLAND_SCANNER REQUIRED wayland-scanner)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)

function(wayland_protocol_sources target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/wayland_protocols/${target})
  file(MAKE_DIRECTORY ${folder})
  foreach(protocol IN LISTS ARGN)
    if(IS_ABSOLUTE ${protocol})
      set(xml ${protocol})
    else()
      set(xml ${WAYLAND_PROTOCOLS_DIR}/${protocol})
    endif()
    get_filename_component(name ${protocol} NAME_WE)
    add_custom_command(
      OUTPUT ${folder}/${name}-client-protocol.h ${folder}/${name}-protocol.c
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${folder}/${name}-client-protocol.h
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${folder}/${name}-protocol.c
      DEPENDS ${xml}
      COMMENT "Generating the Wayland protocol ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE ${folder}/${name}-client-protocol.h ${folder}/${name}-protocol.c)
  endforeach()
  target_include_directories(${target} PRIVATE ${folder})
endfunction()
