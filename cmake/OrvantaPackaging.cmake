# A .deb for Debian 12 and its derivatives; dependencies are Debian 12 package names.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orvanta")
set(CPACK_PACKAGE_VENDOR "Orvanta")
set(CPACK_PACKAGE_CONTACT "Orvanta developers <dev@orvanta.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvanta.invalid")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), \
libqt6dbus6 (>= 6.4), libqt6sql6 (>= 6.4), libqt6sql6-sqlite (>= 6.4), libqt6qml6 (>= 6.4), libqt6quick6 (>= 6.4), \
libqt6svg6 (>= 6.4), qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, \
qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtqml-workerscript, qml6-module-qtquick-shapes, \
libqcoro6core0, libicu72, libsqlite3-0, libpulse0, libsoxr0, libsodium23, libsndfile1, libcld2-0, libxcb1, \
libxcb-keysyms1, libxcb-xkb1, libgomp1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-desktop-portal, pulseaudio | pipewire-pulse")
include(CPack)
