# harden_targets(<target>...)
# Gives the targets the hardening a distribution builds its packages with, in Release and
# RelWithDebInfo builds: a strong stack protector, stack clash protection, control-flow
# protection where the processor has it, _FORTIFY_SOURCE=2 (it needs an optimised build, so Debug
# has none), position-independent code linked as PIE, and full RELRO with immediate binding for
# the executables. A measure the builder's own CMAKE_CXX_FLAGS or linker flags already
# decide (say -fno-stack-protector, -D_FORTIFY_SOURCE=3 or -Wl,-z,lazy) is left to them: our
# options come after theirs on the command line and would otherwise overrule them.
#
# SNOWFALL_HARDENING_LEFT_TO_BUILDER lists, in hardening-check's words, the measures left to the
# builder or missing from the compiler (pie, stackprotector, cfprotection, fortify, relro,
# bindnow), so that the check asks only for ours.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

set(hardened_configs Release,RelWithDebInfo)
set(builder_compile_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_RELEASE} ${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
set(builder_link_flags
  "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_RELEASE} ${CMAKE_EXE_LINKER_FLAGS_RELWITHDEBINFO}")

set(SNOWFALL_HARDENING_LEFT_TO_BUILDER)
set(hardening_compile_options)
set(hardening_link_options)

# Adds FLAG to the compile options unless the builder's flags match BUILDER_PATTERN or the compiler
# lacks it; CHECK is its name in hardening-check, or "-" where hardening-check has no switch for it.
function(add_hardening_compile_flag check builder_pattern flag)
  string(MAKE_C_IDENTIFIER "SNOWFALL_COMPILER_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(builder_compile_flags MATCHES "${builder_pattern}" OR NOT ${supported})
    if(NOT check STREQUAL "-")
      set(SNOWFALL_HARDENING_LEFT_TO_BUILDER ${SNOWFALL_HARDENING_LEFT_TO_BUILDER} ${check} PARENT_SCOPE)
    endif()
  else()
    set(hardening_compile_options ${hardening_compile_options} ${flag} PARENT_SCOPE)
  endif()
endfunction()

add_hardening_compile_flag(stackprotector "-f(no-)?stack-protector" -fstack-protector-strong)
add_hardening_compile_flag(- "-f(no-)?stack-clash-protection" -fstack-clash-protection)
# Control-flow protection exists on x86 only; elsewhere hardening-check does not ask for it.
add_hardening_compile_flag(cfprotection "-f(no-)?cf-protection" -fcf-protection)

# Some compilers define _FORTIFY_SOURCE themselves in optimised builds; defining it again would
# warn in every file.
set(CMAKE_REQUIRED_FLAGS -O2)
check_cxx_source_compiles("
#ifdef _FORTIFY_SOURCE
#error the compiler sets _FORTIFY_SOURCE
#endif
int main() { return 0; }" SNOWFALL_COMPILER_LEAVES_FORTIFY_UNSET)
unset(CMAKE_REQUIRED_FLAGS)
if(builder_compile_flags MATCHES "_FORTIFY_SOURCE" OR NOT SNOWFALL_COMPILER_LEAVES_FORTIFY_UNSET)
  list(APPEND SNOWFALL_HARDENING_LEFT_TO_BUILDER fortify)
else()
  list(APPEND hardening_compile_options -D_FORTIFY_SOURCE=2)
endif()

if(builder_link_flags MATCHES "(no)?relro")
  list(APPEND SNOWFALL_HARDENING_LEFT_TO_BUILDER relro)
else()
  list(APPEND hardening_link_options LINKER:-z,relro)
endif()
if(builder_link_flags MATCHES "(^|[ ,])(now|lazy)([ ,]|$)")
  list(APPEND SNOWFALL_HARDENING_LEFT_TO_BUILDER bindnow)
else()
  list(APPEND hardening_link_options LINKER:-z,now)
endif()

set(pie_from_builder OFF)
if(builder_compile_flags MATCHES "-f(no-)?(pic|PIC|pie|PIE)([ ]|$)" OR builder_link_flags MATCHES "(^|[ ])-(no-)?pie([ ]|$)")
  list(APPEND SNOWFALL_HARDENING_LEFT_TO_BUILDER pie)
  set(pie_from_builder ON)
else()
  check_pie_supported(OUTPUT_VARIABLE pie_problem LANGUAGES CXX)
  if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
    message(WARNING "The linker cannot make a position-independent executable: ${pie_problem}")
    list(APPEND SNOWFALL_HARDENING_LEFT_TO_BUILDER pie)
    set(pie_from_builder ON)
  endif()
endif()

function(harden_targets)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE "$<$<CONFIG:${hardened_configs}>:${hardening_compile_options}>")
    if(NOT pie_from_builder)
      set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE "$<$<CONFIG:${hardened_configs}>:${hardening_link_options}>")
    endif()
  endforeach()
endfunction()
