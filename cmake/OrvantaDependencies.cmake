# Every dependency is found here, once, so subsystem CMakeLists only link targets.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Concurrent Gui Widgets Quick QuickControls2 Qml Network Sql DBus Test Svg LinguistTools)
qt_standard_project_setup()
find_package(QCoro6 0.8 REQUIRED COMPONENTS Core Network DBus Qml Quick)
qcoro_enable_coroutines()
find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(X11DEPS IMPORTED_TARGET xcb xcb-keysyms xcb-xkb x11)

# CLD2 ships no pkg-config file on Debian.
find_path(CLD2_INCLUDE_DIR compact_lang_det.h PATH_SUFFIXES cld2/public REQUIRED)
find_library(CLD2_LIBRARY NAMES cld2 REQUIRED)
add_library(Cld2::Cld2 UNKNOWN IMPORTED)
set_target_properties(Cld2::Cld2 PROPERTIES IMPORTED_LOCATION ${CLD2_LIBRARY}
                                            INTERFACE_INCLUDE_DIRECTORIES ${CLD2_INCLUDE_DIR})

include(Whisper)
