# cmake --install: the game, its resources and the desktop integration files.
#   <prefix>/bin/mirabel                     finds <prefix>/share/mirabel beside it
#   <prefix>/share/mirabel/                  the resource tree (build/res)
#   <prefix>/share/applications/             the .desktop entry
#   <prefix>/share/metainfo/                 the AppStream description
#   <prefix>/share/icons/hicolor/<size>/apps/  48, 64, 128 and 256 pixels
include(GNUInstallDirs)
set(MIRABEL_APP_ID com.zeno.games.mirabel)
set(MIRABEL_DIST ${CMAKE_SOURCE_DIR}/dist/linux)

install(TARGETS mirabel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/res/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mirabel)
install(FILES ${MIRABEL_DIST}/${MIRABEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${MIRABEL_DIST}/${MIRABEL_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/dist/${MIRABEL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${MIRABEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/res/Shell/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME ${MIRABEL_APP_ID}.png)
foreach(size 48 64 128)
  install(FILES ${CMAKE_BINARY_DIR}/res/Shell/icon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${MIRABEL_APP_ID}.png)
endforeach()
