# aerion_area(<area> [DEPS <targets>...])
# Builds src/<area> into the static library aerion_<area> from every .cpp/.h/.qrc there (of the
# platform files, the building platform's).
# DEPS names exactly the areas (aerion_<area>) whose headers the area includes, besides Qt's and
# other libraries; the test build_layering (tests/build/test_layering.py) holds the includes to it.
# An area without sources yet becomes an interface library, so dependants link it already.
function(aerion_area area)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  set(target aerion_${area})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    file(GLOB all CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
         "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
         "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    # A unit's system calls sit in one file a platform, <unit>_posix.cpp or <unit>_windows.cpp:
    # only the building platform's is compiled.
    if(WIN32)
      list(FILTER all EXCLUDE REGEX "_posix\\.cpp$")
    else()
      list(FILTER all EXCLUDE REGEX "_windows\\.cpp$")
    endif()
    add_library(${target} STATIC ${all})
    # moc only re-runs for inputs it already knows: when the folder gains or loses a file, drop
    # its stamp so the next build scans the headers again.
    set(listing_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt")
    string(JOIN "\n" listing ${all})
    set(previous "")
    if(EXISTS "${listing_file}")
      file(READ "${listing_file}" previous)
    endif()
    if(NOT listing STREQUAL previous)
      file(WRITE "${listing_file}" "${listing}")
      file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    endif()
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# aerion_tests(<area> LIBS <targets>...)
# Registers every tests/<area>/test_<name>.cpp as the CTest test <area>_<name>, run offscreen.
# Files of tests/support are linked into every test. Each test runs with a home of its own
# (HOME and the XDG folders under build/testhome/<test>/home): tests work in temporary folders, and
# one that forgets to still never writes to the user's own data or settings.
function(aerion_tests area)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${area}/test_*.cpp")
  file(GLOB helpers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.h")
  foreach(source ${tests})
    get_filename_component(name "${source}" NAME_WE)
    string(REGEX REPLACE "^test_" "" name "${name}")
    set(target test_${area}_${name})
    add_executable(${target} "${source}" ${helpers})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} aerion_testsupport Qt6::Test)
    add_test(NAME ${area}_${name} COMMAND ${target})
    # A short last name: file dialogs show it in their sidebar, as they show a user's.
    set(home "${PROJECT_BINARY_DIR}/testhome/${area}_${name}/home")
    file(MAKE_DIRECTORY "${home}")
    set_tests_properties(${area}_${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;AERION_TOOLS_DIR=${PROJECT_BINARY_DIR}/tools;AERION_SOURCE_DIR=${PROJECT_SOURCE_DIR};HOME=${home};XDG_DATA_HOME=${home}/.local/share;XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache"
      TIMEOUT 300)
  endforeach()
endfunction()
