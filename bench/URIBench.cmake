# URIBench measures beside GLib's URI parser: link GLib and build the GLib side.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
target_link_libraries(URIBench PRIVATE PkgConfig::GLIB)
target_compile_definitions(URIBench PRIVATE VELLUMOR_HAVE_GLIB=1)
