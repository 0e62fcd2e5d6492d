# Runs terrain_probe on the sample terrain of Village01:
#   cmake -DPROBE=<terrain_probe> -DWRITER=<sample_data_writer> -DOUT=<scratch folder>
#         -P TerrainProbeCheck.cmake
# At the test server's arrival point (100, 0) it finds the ground over 16 tiles with their 24
# shapes of two layers (the road crosses 8 tiles); past the grid's far edge it finds none and
# exits with 1.

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${WRITER}" "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${WRITER} failed (${result})")
endif()
set(descriptor "ResMap\\field\\Village01\\Village01.ini")

execute_process(COMMAND "${PROBE}" "${OUT}" "${descriptor}" 100 0
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(expected "^height -1\\.1794 normal -?[0-9.]+ -?[0-9.]+ [0-9.]+\ntiles 16 shapes 24 layers 2\n$")
if(NOT result EQUAL 0 OR NOT output MATCHES "${expected}")
  message(FATAL_ERROR "at the arrival point (${result}):\n${output}${errors}")
endif()

execute_process(COMMAND "${PROBE}" "${OUT}" "${descriptor}" 256 10
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 1 OR NOT output STREQUAL "no ground\n")
  message(FATAL_ERROR "past the far edge (${result}):\n${output}${errors}")
endif()
file(REMOVE_RECURSE "${OUT}")
