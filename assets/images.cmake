# The BMP images of the data directory (fonts, icons, keyboards and the
# window's icon) and the desktop icons (PNG, for the package) are built from
# the readable sources in assets/ by the vemix-images tool, into
# ${CMAKE_BINARY_DIR}/data.
set(VEMIX_IMAGE_DIR ${CMAKE_BINARY_DIR}/data)
set(VEMIX_IMAGES)
foreach(name zx80font zx81font zx82font vemixicons vemix zx80kybd zx81kybd)
  list(APPEND VEMIX_IMAGES ${VEMIX_IMAGE_DIR}/${name}.bmp)
endforeach()
set(VEMIX_DESKTOP_ICON_SIZES 32 64 128)
set(VEMIX_DESKTOP_ICONS)
foreach(size ${VEMIX_DESKTOP_ICON_SIZES})
  list(APPEND VEMIX_DESKTOP_ICONS ${VEMIX_IMAGE_DIR}/vemix-${size}.png)
endforeach()
file(GLOB_RECURSE VEMIX_IMAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.txt)

add_custom_command(
  OUTPUT ${VEMIX_IMAGES} ${VEMIX_DESKTOP_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VEMIX_IMAGE_DIR}
  COMMAND vemix-images ${CMAKE_SOURCE_DIR}/assets ${VEMIX_IMAGE_DIR}
  DEPENDS vemix-images ${VEMIX_IMAGE_SOURCES}
  COMMENT "Generating the images from assets/"
  VERBATIM)
add_custom_target(vemix-images-data ALL DEPENDS ${VEMIX_IMAGES} ${VEMIX_DESKTOP_ICONS})

# The tests read the generated images, so they are built first. The test
# target is created later (tests/), hence the deferred call.
function(vemix_images_before_tests)
  if(TARGET vemix_tests)
    add_dependencies(vemix_tests vemix-images-data)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vemix_images_before_tests)
