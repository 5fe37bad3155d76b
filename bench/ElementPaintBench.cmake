# ElementPaintBench repaints picture and text elements beside plain Cairo and Pango drawing.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ELEMENT_BENCH_CAIRO REQUIRED IMPORTED_TARGET cairo pangocairo)
target_link_libraries(ElementPaintBench PRIVATE jek_model PkgConfig::ELEMENT_BENCH_CAIRO)
