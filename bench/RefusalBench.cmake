# RefusalBench runs the editing view's refused commands and the real text editor: it links the
# pages (and through them the dialogs), the skin, and needs the skin's resources and the shipped
# formats.
target_link_libraries(RefusalBench PRIVATE jek_pages jek_skin)
target_compile_definitions(RefusalBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(RefusalBench vellumor_skin)
