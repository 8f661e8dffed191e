# Runs one scenario script headless from a fresh data directory, the way CTest runs every file under
# docs/scenarios/: cmake -DFIRESTEP=BIN -DSCRIPT=FILE -DWORK=DIR [-DXVFB_RUN=PATH] [-DFAULT_SERVICE=PATH]
# -P tools/run-scenario.cmake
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
# With -DXVFB_RUN=PATH the script runs in a real window on a virtual display of 1280 x 720 instead.
if(DEFINED XVFB_RUN)
  file(MAKE_DIRECTORY "${WORK}/docs")  # where the screenshots of a scripted docs/ picture land
  set(launch "${XVFB_RUN}" -a -s "-screen 0 1280x720x24" "${FIRESTEP}")
else()
  set(launch "${FIRESTEP}" --headless)
endif()
# A script that switches the online service (the `service` verb) runs against the fault service: the
# real service behind a front that can be made to fail, the game pointed at it (-DFAULT_SERVICE=PATH).
file(STRINGS "${SCRIPT}" service_lines REGEX "^[ \t]*service[ \t]")
if(service_lines)
  if(NOT DEFINED FAULT_SERVICE)
    message(FATAL_ERROR "${SCRIPT} switches the online service: run-scenario.cmake needs -DFAULT_SERVICE=...")
  endif()
  set(launch "${FAULT_SERVICE}" -- ${launch})
endif()
execute_process(COMMAND ${launch} --quiet --data-dir "${WORK}/data" --scenario "${SCRIPT}"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (exit code ${rc})")
endif()
