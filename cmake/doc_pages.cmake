# The user guide and the BASIC reference as one self-contained HTML page each, written by
# tools/write-html (Debian's python3-markdown) from the Markdown the zip also ships, in the win32
# build, which is the one that packs the zip. BK_DOC_PAGES is the list of pages that ship.
if(NOT WIN32 OR NOT CMAKE_HOST_UNIX)
  return()
endif()

set(BK_PAGES_DIR ${CMAKE_BINARY_DIR}/pages)
set(BK_DOC_PAGES ${BK_PAGES_DIR}/user-guide.html ${BK_PAGES_DIR}/reference.html)
file(GLOB bk_doc_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/pictures/*.png)
add_custom_command(OUTPUT ${BK_DOC_PAGES}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/write-html ${BK_PAGES_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/write-html ${CMAKE_SOURCE_DIR}/docs/user-guide.md
          ${CMAKE_SOURCE_DIR}/docs/reference.md ${bk_doc_pictures}
  COMMENT "Writing the guide and the reference as HTML pages"
  VERBATIM)
add_custom_target(bk_doc_pages ALL DEPENDS ${BK_DOC_PAGES})
install(FILES ${BK_DOC_PAGES} DESTINATION .)
add_dependencies(bk_release_files bk_doc_pages)  # what tools/check-reproducible builds and packs
