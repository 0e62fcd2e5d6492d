# Checks that a seed writer writes exactly the named seeds committed under fuzz/seeds:
#   cmake -DWRITER=<program> -DSEEDS=<fuzz/seeds> -DOUT=<empty folder> -DFOLDERS=<a;b...>
#         -DSTYLE=<each|root> -P CheckSeedWriter.cmake
# STYLE each passes the writer one folder per name in FOLDERS, root passes the folder holding
# them. Every file written must be committed with the same bytes, and every committed file with
# a dot in its name (the named seeds; libFuzzer names the inputs it adds by their hash) must be
# written.

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
set(arguments)
foreach(folder IN LISTS FOLDERS)
  file(MAKE_DIRECTORY "${OUT}/${folder}")
  list(APPEND arguments "${OUT}/${folder}")
endforeach()
if(STYLE STREQUAL "root")
  set(arguments "${OUT}")
endif()
execute_process(COMMAND "${WRITER}" ${arguments} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${WRITER} failed (${result})")
endif()

set(faults)
foreach(folder IN LISTS FOLDERS)
  file(GLOB written RELATIVE "${OUT}/${folder}" "${OUT}/${folder}/*")
  file(GLOB committed RELATIVE "${SEEDS}/${folder}" "${SEEDS}/${folder}/*.*")
  foreach(name IN LISTS written)
    if(NOT EXISTS "${SEEDS}/${folder}/${name}")
      list(APPEND faults "${folder}/${name} is written but not committed")
    else()
      file(SHA256 "${OUT}/${folder}/${name}" writtenHash)
      file(SHA256 "${SEEDS}/${folder}/${name}" committedHash)
      if(NOT writtenHash STREQUAL committedHash)
        list(APPEND faults "${folder}/${name} differs from what the writer writes")
      endif()
    endif()
  endforeach()
  foreach(name IN LISTS committed)
    if(NOT name IN_LIST written)
      list(APPEND faults "${folder}/${name} is committed but the writer does not write it")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${OUT}")
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "the seeds and ${WRITER} disagree (run it into fuzz/seeds):\n  ${text}")
endif()
