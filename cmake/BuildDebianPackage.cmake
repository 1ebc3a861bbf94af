# Builds the Debian package of the game:
#   cmake -DBUILD_DIR=<folder> -DPACKAGE_DIR=<folder> [-DJOBS=<n>] -P cmake/BuildDebianPackage.cmake
# Configures a build of the game alone in BUILD_DIR, laid out as the package carries it (see
# DebianPackage.cmake), builds it with the usual hardening, and lets CPack pack it; the package,
# snowfall_<version>_<architecture>.deb, is moved to PACKAGE_DIR. A CMAKE_CXX_COMPILER_LAUNCHER in
# the environment (ccache, say) is used by the build, as by any other.
#
# The same sources give the same package, byte for byte, wherever they are built: the times of the
# files packed are SOURCE_DATE_EPOCH, taken from the latest entry of cmake/debian/changelog unless
# the builder set it, and the folders of the build are mapped out of the program.
cmake_minimum_required(VERSION 3.25)

foreach(required BUILD_DIR PACKAGE_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "usage: cmake -DBUILD_DIR=<folder> -DPACKAGE_DIR=<folder> [-DJOBS=<n>] -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  get_filename_component(${required} "${${required}}" ABSOLUTE)
endforeach()
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT DEFINED JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()

# Runs the command and stops the script when it fails.
function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${BUILD_DIR}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${what} failed (${failed})")
  endif()
endfunction()

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND dpkg-parsechangelog --file "${source_dir}/cmake/debian/changelog" --show-field Timestamp
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "dpkg-parsechangelog could not read the date of cmake/debian/changelog's latest entry")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
message(STATUS "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")

file(MAKE_DIRECTORY "${BUILD_DIR}" "${PACKAGE_DIR}")
run("Configuring the package build" ${CMAKE_COMMAND} -S "${source_dir}" -B "${BUILD_DIR}"
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSNOWFALL_DEBIAN_PACKAGE=ON
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games)
run("Building the game" ${CMAKE_COMMAND} --build "${BUILD_DIR}" -j "${JOBS}")

file(GLOB stale "${BUILD_DIR}/snowfall_*.deb")
if(stale)
  file(REMOVE ${stale})
endif()
run("Packing the game" "${CMAKE_CPACK_COMMAND}" --config "${BUILD_DIR}/CPackConfig.cmake")
file(GLOB packages "${BUILD_DIR}/snowfall_*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "CPack made ${count} packages, not one: ${packages}")
endif()
get_filename_component(name "${packages}" NAME)
file(RENAME "${packages}" "${PACKAGE_DIR}/${name}")
message(STATUS "The package: ${PACKAGE_DIR}/${name}")
