# Fails when a writer of the blocks spells a statement of its own: every
# string literal of forms/statements.h (of five characters or more and not a
# lower-case word alone: the words that make a statement recognisable) may stand in no string literal of
# the plug-in's writers or of tracewell-logs' renderer, which take them from
# forms/ instead. A second spelling would let the plug-in's logs and the
# tool's rendering of them drift apart.
set(writers
  scriptgen/*.h scriptgen/*.cpp recording/*.h recording/*.cpp forms/printer.cpp
  tools/logs/block_render.cpp tools/logs/combined_script.cpp)
set(literal_pattern "\"([^\"\\\\]|\\\\.)*\"")

# The string literals of the lines of FILE that are not comments.
function(literals_of file out)
  file(STRINGS "${file}" lines)
  set(found)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    string(REGEX MATCHALL "${literal_pattern}" quoted "${line}")
    list(APPEND found ${quoted})
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

literals_of("${SOURCE_DIR}/forms/statements.h" spellings)
set(words)
foreach(spelling IN LISTS spellings)
  string(REGEX REPLACE "^\"(.*)\"$" "\\1" word "${spelling}")
  string(STRIP "${word}" stripped)
  string(LENGTH "${stripped}" length)
  # A lower-case word alone ("false", "undefined") is also an ordinary word
  # of the languages, which the tool names as such (reserved names).
  if(length GREATER_EQUAL 5 AND NOT stripped MATCHES "^[a-z]+$")
    list(APPEND words "${stripped}")
  endif()
endforeach()
list(REMOVE_DUPLICATES words)
list(LENGTH words count)
if(count LESS 20)
  message(FATAL_ERROR "only ${count} spellings read from forms/statements.h")
endif()

set(problems)
foreach(pattern IN LISTS writers)
  file(GLOB sources "${SOURCE_DIR}/${pattern}")
  foreach(source IN LISTS sources)
    literals_of("${source}" quoted)
    foreach(literal IN LISTS quoted)
      foreach(word IN LISTS words)
        string(FIND "${literal}" "${word}" at)
        if(NOT at EQUAL -1)
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
          list(APPEND problems "${shown} spells ${literal}, which forms/statements.h spells (${word})")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
