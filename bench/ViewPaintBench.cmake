# ViewPaintBench paints the canvas view and, beside it, the same design with Cairo and Pango.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VIEW_BENCH_CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo)
target_link_libraries(ViewPaintBench PRIVATE jek_editor PkgConfig::VIEW_BENCH_CAIRO)
