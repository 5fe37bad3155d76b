# PrintoutBench prints sheets into a Cairo PDF and, beside it, does the same work with Cairo (and
# Pango for the texts) alone.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PRINTOUT_BENCH_CAIRO REQUIRED IMPORTED_TARGET cairo-pdf pangocairo)
target_link_libraries(PrintoutBench PRIVATE jek_printout PkgConfig::PRINTOUT_BENCH_CAIRO)
