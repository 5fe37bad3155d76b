# TableLayoutBench lays a table of contents out and, beside it, measures the same texts with Pango.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TABLE_BENCH_PANGO REQUIRED IMPORTED_TARGET cairo pangocairo)
target_link_libraries(TableLayoutBench PRIVATE jek_model PkgConfig::TABLE_BENCH_PANGO)
