# Compile settings every target of the project shares.
function(quillon_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # Includes are rooted at the tree: #include "common/core/wire.h".
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  if(QUILLON_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_KEYWORDS)
  if(QUILLON_HARDEN)
    # The hardening Debian builds its packages with (dpkg-buildflags with hardening=+all).
    # _FORTIFY_SOURCE needs the optimizer: glibc warns, and -Werror fails, without it.
    target_compile_options(${target} PRIVATE
      -fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat -Werror=format-security)
    target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    # Debian 12's crti.o and crtn.o carry no CET note, so the linker would drop the one every
    # object of ours has (-fcf-protection) from every program; the programs claim it themselves.
    target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now LINKER:-z,ibt LINKER:-z,shstk)
  endif()
  if(QUILLON_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(QUILLON_FUZZ)
    # Libraries get the fuzzer's coverage hooks; only the fuzz executables link its main().
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(QUILLON_PCH AND NOT target MATCHES "^quillon_pch_")
    # Which headers fit is known once every target's libraries are named: at the end of the tree.
    set_property(GLOBAL APPEND PROPERTY QUILLON_PCH_TARGETS ${target})
  endif()
endfunction()

# Precompiled Qt headers: one set for the targets that reach Qt Widgets, one for those that reach
# Qt Gui only, one for the others (Qt's headers look at QT_WIDGETS_LIB and QT_GUI_LIB, so the kinds
# cannot share), each compiled once and reused by every target of its kind, whose compile flags are
# all the same (the ones above). Modules compile the headers themselves.
if(QUILLON_PCH)
  foreach(kind core gui widgets)
    add_library(quillon_pch_${kind} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    quillon_target_defaults(quillon_pch_${kind})
    target_precompile_headers(quillon_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_${kind}.h)
  endforeach()
  # A precompiled header serves a source only if every macro it was compiled with is defined alike
  # there: each set links the least its kind has (the Network headers are found by their module
  # prefix).
  target_link_libraries(quillon_pch_core PRIVATE Qt6::Core)
  target_link_libraries(quillon_pch_gui PRIVATE Qt6::Gui)
  target_link_libraries(quillon_pch_widgets PRIVATE Qt6::Widgets)
  # This file is included from the top level: the call runs once the whole tree is read.
  cmake_language(DEFER CALL quillon_use_pch)
endif()

# The highest of core, gui and widgets whose headers target compiles with: the Qt modules among its
# own libraries and, through them, their interface libraries. A library linked only ($<LINK_ONLY:>,
# the private libraries of a static one) brings no compile definitions.
function(quillon_qt_kind target result)
  set(seen)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(kind core)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:" OR item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    if(item STREQUAL "Qt6::Widgets")
      set(${result} widgets PARENT_SCOPE)
      return()
    elseif(item STREQUAL "Qt6::Gui")
      set(kind gui)
    endif()
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  set(${result} ${kind} PARENT_SCOPE)
endfunction()

function(quillon_use_pch)
  get_property(targets GLOBAL PROPERTY QUILLON_PCH_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    quillon_qt_kind(${target} kind)
    target_precompile_headers(${target} REUSE_FROM quillon_pch_${kind})
  endforeach()
endfunction()

# A test executable registered with CTest, headless and isolated:
#   quillon_add_test(NAME test_codec SOURCES a.cpp b.cpp LIBS quillon_core [DATA_DIR dir] [TIMEOUT s]
#                    [ENVIRONMENT VAR=value ...])
# Every test is a Qt Test executable.
function(quillon_add_test)
  cmake_parse_arguments(T "" "NAME;DATA_DIR;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  quillon_target_defaults(${T_NAME})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  if(T_DATA_DIR)
    set(QUILLON_TEST_DATA_DIR "${T_DATA_DIR}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/testdata.h.in ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_data/testdata.h @ONLY)
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_data)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(env
    QT_QPA_PLATFORM=offscreen
    LC_ALL=C.UTF-8
    LANG=C.UTF-8
    TZ=UTC
    QTWEBENGINE_DISABLE_SANDBOX=1
    # No configuration of the machine or the user reaches a test.
    XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/no-user-config
    QT_LOGGING_RULES=qt.qpa.*=false
    ${T_ENVIRONMENT})
  if(QUILLON_SANITIZE)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:new_delete_type_mismatch=0" "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
