# The art folder built into a program as Qt resources under ":/art" (layout files, SVG pictures
# and bitmaps), with the layouts also in their compiled form (":/art/symbols.compiled", made by
# stage/artc at build time and read in place of the layout files). Programs that show designed
# symbols call dugby_add_art(target); an art folder given at run time (DUGBY_ART or --art) takes
# the place of the built-in one and is read and checked in full.
set(DUGBY_COMPILED_ART ${CMAKE_BINARY_DIR}/compiled-art/symbols.compiled)

function(dugby_add_art target)
  file(GLOB_RECURSE art_files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/art/*.xml ${PROJECT_SOURCE_DIR}/art/*.svg ${PROJECT_SOURCE_DIR}/art/*.png)
  if(art_files)
    qt_add_resources(${target} dugby_art PREFIX /art BASE ${PROJECT_SOURCE_DIR}/art FILES ${art_files})
    # Kept uncompressed: the program reads it in place.
    set_source_files_properties(${DUGBY_COMPILED_ART} PROPERTIES GENERATED TRUE)
    qt_add_resources(${target} dugby_compiled_art PREFIX /art BASE ${CMAKE_BINARY_DIR}/compiled-art
      FILES ${DUGBY_COMPILED_ART} OPTIONS --no-compress)
    add_dependencies(${target} dugby_art_compile)
  endif()
endfunction()
