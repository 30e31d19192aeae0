# nlohmann-json is header-only and comes from Debian's package in
# /usr/include/nlohmann. A native build finds it on the default include path.
# A cross build must not put /usr/include on its path (the host's C library
# headers would shadow the target's), so it gets a directory of its own in the
# build tree that holds nothing but a link to the nlohmann folder.
#
# Gives the interface target tw_nlohmann_json.

if(TARGET tw_nlohmann_json)
  return()
endif()

set(TRACEWELL_NLOHMANN_DIR "/usr/include/nlohmann" CACHE PATH
    "Folder holding nlohmann/json.hpp's headers (json.hpp, detail/, ...)")

if(NOT EXISTS "${TRACEWELL_NLOHMANN_DIR}/json.hpp")
  message(FATAL_ERROR "nlohmann-json not found in ${TRACEWELL_NLOHMANN_DIR}; "
                      "install Debian's nlohmann-json3-dev (scripts/install-deps)")
endif()

add_library(tw_nlohmann_json INTERFACE)

if(CMAKE_CROSSCOMPILING)
  set(_tw_json_root "${CMAKE_BINARY_DIR}/third_party/nlohmann-include")
  file(MAKE_DIRECTORY "${_tw_json_root}")
  if(NOT EXISTS "${_tw_json_root}/nlohmann")
    file(CREATE_LINK "${TRACEWELL_NLOHMANN_DIR}" "${_tw_json_root}/nlohmann" SYMBOLIC)
  endif()
  target_include_directories(tw_nlohmann_json SYSTEM INTERFACE "${_tw_json_root}")
elseif(NOT TRACEWELL_NLOHMANN_DIR STREQUAL "/usr/include/nlohmann")
  get_filename_component(_tw_json_parent "${TRACEWELL_NLOHMANN_DIR}" DIRECTORY)
  target_include_directories(tw_nlohmann_json SYSTEM INTERFACE "${_tw_json_parent}")
endif()
