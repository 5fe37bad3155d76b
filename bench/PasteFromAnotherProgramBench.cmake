# PasteFromAnotherProgramBench pastes into the editing view (the pages, the skin and its resources)
# what a process of its own, an X client, offers on the clipboard in pieces.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VELLUMOR_BENCH_XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(PasteFromAnotherProgramBench PRIVATE jek_pages jek_skin
                      PkgConfig::VELLUMOR_BENCH_XCB)
target_compile_definitions(PasteFromAnotherProgramBench
                           PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(PasteFromAnotherProgramBench vellumor_skin)
