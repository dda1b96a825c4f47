# Each library of src/ (each room of the platform among them) links only the libraries
# below it; a library that links another stops the configuration, and a header included
# against the direction stops the build. Which lie below which is written once, in
# cmake/layers.sh.
execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/layers.sh --libraries
                OUTPUT_VARIABLE libraries OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(libraries)
foreach(layer ${libraries})
  execute_process(COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/layers.sh --below ${layer}
                  OUTPUT_VARIABLE below OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(below)
  get_target_property(links pakpost_${layer} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  foreach(link ${links})
    string(REGEX REPLACE "^pakpost_" "" linked "${link}")
    if(linked STREQUAL link)
      continue()
    endif()
    if(NOT linked IN_LIST below)
      message(FATAL_ERROR "pakpost_${layer} may not link ${link}: it does not lie below it")
    endif()
  endforeach()
endforeach()

add_custom_target(layers ALL
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/layers.sh ${CMAKE_SOURCE_DIR}
  COMMENT "Checking that includes point down the layers"
  VERBATIM)
