# The art folder built into a program as Qt resources under ":/art" (layout files, SVG pictures
# and bitmaps). Programs that show designed symbols call dugby_add_art(target); an art folder
# given at run time (DUGBY_ART or --art) takes the place of the built-in one.
function(dugby_add_art target)
  file(GLOB_RECURSE art_files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/art/*.xml ${PROJECT_SOURCE_DIR}/art/*.svg ${PROJECT_SOURCE_DIR}/art/*.png)
  if(art_files)
    qt_add_resources(${target} dugby_art PREFIX /art BASE ${PROJECT_SOURCE_DIR}/art FILES ${art_files})
  endif()
endfunction()
