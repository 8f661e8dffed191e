# Runs one scenario script headless from a fresh data directory, the way CTest runs every file under
# docs/scenarios/: cmake -DFIRESTEP=BIN -DSCRIPT=FILE -DWORK=DIR -P tools/run-scenario.cmake
# Files the script writes (dumps; screenshots are skipped without a renderer) land in DIR.
foreach(var FIRESTEP SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run-scenario.cmake needs -D${var}=...")
  endif()
endforeach()
# A scenario that left its seed to the clock would test a different game on every run.
file(STRINGS "${SCRIPT}" seed_lines REGEX "^[ \t]*seed[ \t]")
if(NOT seed_lines)
  message(FATAL_ERROR "${SCRIPT} names no seed: put 'seed N' in its opening lines")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
execute_process(COMMAND "${FIRESTEP}" --headless --quiet --data-dir "${WORK}/data" --scenario "${SCRIPT}"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (exit code ${rc})")
endif()
