# Installation in the FHS places under CMAKE_INSTALL_PREFIX and the Debian package (`make package`).
# Included from the top level: CPack reads its variables from that scope.
include(GNUInstallDirs)

option(QUILLON_INSTALL_DEVSERVER "Install the development class server too" OFF)

set(QUILLON_APPS org.quillon.Brivane org.quillon.Cortelle)
set(QUILLON_ICON_SIZES 16 24 32 48 64 128 256)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS brivane cortelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The web view plugin sits in lib/quillon beside bin, where the programs look for it (not in the
# multiarch library directory: it is the programs' own, loaded by path).
# A plugin is only loaded, never run: not executable.
install(TARGETS quillon_webview LIBRARY DESTINATION lib/quillon
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(QUILLON_MAN_PAGES brivane cortelle)
if(QUILLON_INSTALL_DEVSERVER)
  install(TARGETS quillon-devserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND QUILLON_MAN_PAGES quillon-devserver)
endif()

# Manual pages and the changelog go compressed as Debian wants them: gzip -9, without the name and
# time stamp that would make every build's file differ.
set(doc_files)
function(quillon_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}.tmp
    COMMAND gzip -9nf ${output}.tmp
    COMMAND ${CMAKE_COMMAND} -E rename ${output}.tmp.gz ${output}
    DEPENDS ${source}
    VERBATIM)
  set(doc_files ${doc_files} ${output} PARENT_SCOPE)
endfunction()
foreach(page IN LISTS QUILLON_MAN_PAGES)
  quillon_gzip(${packaging_dir}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The package's own version has no Debian revision (a native package): its changelog is changelog.gz.
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quillon-teacher)
quillon_gzip(${packaging_dir}/debian/changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz ${packaging_dir}/debian/copyright DESTINATION ${package_doc_dir})
add_custom_target(quillon_docs ALL DEPENDS ${doc_files})

# The SVG icon is the source; the PNG sizes are rendered from it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(app IN LISTS QUILLON_APPS)
  install(FILES ${packaging_dir}/${app}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${packaging_dir}/${app}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${packaging_dir}/${app}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size IN LISTS QUILLON_ICON_SIZES)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${app}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${packaging_dir}/${app}.svg
      DEPENDS ${packaging_dir}/${app}.svg
      COMMENT "Rendering the ${size}x${size} icon of ${app}"
      VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
add_custom_target(quillon_icons ALL DEPENDS ${icon_pngs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon-teacher)
set(CPACK_PACKAGE_VENDOR Quillon)
set(CPACK_PACKAGE_CONTACT "Quillon developers <dev@quillon.test>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Teacher's programs for online classes: live-class console and course office")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Brivane, the live-class console: chat with speech, whiteboard, classroom
picture and class controls. Cortelle, the course office: grade book,
spreadsheet export and mail centre.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries the programs and the web view plugin link come from dpkg-shlibdeps; named here is
# only what they find when running: the X11 platform, the speech engine and xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-speech-flite-plugin, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc")
# CPack gives a package with a shared object under /usr/lib/*/ maintainer scripts that run ldconfig,
# unless the project names its own postinst and postrm. The web view plugin is loaded by path, not
# through the linker's cache, so the package has no maintainer scripts: the two names point at
# files that are never made, which CPack skips.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_BINARY_DIR}/packaging/no-maintainer-scripts/postinst;${CMAKE_BINARY_DIR}/packaging/no-maintainer-scripts/postrm")
include(CPack)
