# Replays SESSION into a fresh desktop folder WORK and compares both logs with
# EXPECTED.js.log and EXPECTED.vb.log byte for byte.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${REPLAY} --desktop ${WORK} --plugin ${PLUGIN} ${SESSION}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
# 3 says the plug-in wrote fewer blocks than events: some golden sessions hold
# events it drops on purpose, and the logs below show exactly which.
if(NOT (result EQUAL 0 OR result EQUAL 3))
  message(FATAL_ERROR "replay failed (${result}): ${output}${errors}")
endif()
foreach(language js vb)
  if(language STREQUAL "js")
    set(log ${WORK}/TracewellJS.log)
  else()
    set(log ${WORK}/TracewellVB.log)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${log} ${EXPECTED}.${language}.log
    RESULT_VARIABLE different)
  if(different)
    execute_process(COMMAND diff -u --text ${EXPECTED}.${language}.log ${log} OUTPUT_VARIABLE diff)
    message(FATAL_ERROR "${log} differs from ${EXPECTED}.${language}.log:\n${diff}")
  endif()
endforeach()
