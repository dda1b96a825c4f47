# Each library of src/ links only the layers below it; a library that links another stops
# the configuration, and a header included against the direction stops the build.
set(pakpost_layers_below_platform "")
set(pakpost_layers_below_screen platform)
set(pakpost_layers_below_swapexec platform)
set(pakpost_layers_below_selector screen platform)
set(pakpost_layers_below_job swapexec platform)
set(pakpost_layers_below_dialogue selector job screen platform)

foreach(layer platform screen swapexec selector job dialogue)
  get_target_property(links pakpost_${layer} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  foreach(link ${links})
    string(REGEX REPLACE "^pakpost_" "" linked "${link}")
    if(linked STREQUAL link)
      continue()
    endif()
    if(NOT linked IN_LIST pakpost_layers_below_${layer})
      message(FATAL_ERROR "pakpost_${layer} may not link ${link}: it does not lie below it")
    endif()
  endforeach()
endforeach()

add_custom_target(layers ALL
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/layers.sh ${CMAKE_SOURCE_DIR}
  COMMENT "Checking that includes point down the layers"
  VERBATIM)
