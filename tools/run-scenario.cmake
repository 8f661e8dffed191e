# Runs one scenario script headless from a fresh data directory, the way CTest runs every file under
# docs/scenarios/: cmake -DFIRESTEP=BIN -DSCRIPT=FILE -DWORK=DIR [-DXVFB_RUN=PATH] [-DFAULT_SERVICE=PATH]
# -P tools/run-scenario.cmake
# Files the script writes (dumps; screenshots are skipped without a renderer) land in DIR.
#
# A line "#=== restart [NAME]" ends one run of the game and starts the next: the lines after it are a
# script of their own (with its own seed), run by a new process on the data directory NAME under DIR
# ("data", the first run's, when no name is given). Every data directory reaches the same online service
# database: the game keeps its own service's database in the data directory's "online" folder, which is
# linked to the first one's, as two devices would reach one service.
foreach(var FIRESTEP SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run-scenario.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")

# Split the script at its restart lines: parts_N.txt with the data directory of each.
# CMake's lists split at ";" and do not split inside "[...]", and a script may hold both (a typed name
# with a "[" in it): they travel through the list as placeholders and come back when a part is written.
file(READ "${SCRIPT}" script_text)
string(REPLACE ";" "@SEMICOLON@" script_text "${script_text}")
string(REPLACE "[" "@OPENBRACKET@" script_text "${script_text}")
string(REPLACE "]" "@CLOSEBRACKET@" script_text "${script_text}")
string(REPLACE "\n" ";" lines "${script_text}")
set(part 0)
set(dir_0 data)
set(text_0 "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#=== restart[ \t]*([A-Za-z0-9_-]*)[ \t]*$")
    math(EXPR part "${part} + 1")
    set(dir_${part} "${CMAKE_MATCH_1}")
    if(dir_${part} STREQUAL "")
      set(dir_${part} data)
    endif()
    set(text_${part} "")
  else()
    string(APPEND text_${part} "${line}\n")
  endif()
endforeach()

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
  # Every run of a script with restarts gets a fault service of its own, healthy at its start.
  set(launch "${FAULT_SERVICE}" -- ${launch})
endif()
foreach(i RANGE ${part})
  # A scenario that left its seed to the clock would test a different game on every run.
  if(NOT text_${i} MATCHES "(^|\n)[ \t]*seed[ \t]")
    message(FATAL_ERROR "${SCRIPT} (run ${i}) names no seed: put 'seed N' in its opening lines")
  endif()
  if(part EQUAL 0)
    set(run "${SCRIPT}")
  else()
    set(run "${WORK}/run_${i}.txt")
    string(REPLACE "@SEMICOLON@" ";" text "${text_${i}}")
    string(REPLACE "@OPENBRACKET@" "[" text "${text}")
    string(REPLACE "@CLOSEBRACKET@" "]" text "${text}")
    file(WRITE "${run}" "${text}")
  endif()
  set(data "${WORK}/${dir_${i}}")
  if(NOT EXISTS "${data}")
    file(MAKE_DIRECTORY "${data}" "${WORK}/data/online")
    file(CREATE_LINK "${WORK}/data/online" "${data}/online" SYMBOLIC)
  endif()
  execute_process(COMMAND ${launch} --quiet --data-dir "${data}" --scenario "${run}"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} failed in run ${i} (exit code ${rc})")
  endif()
endforeach()
