# LongLineBench runs the real text editor on a design's text in an editing view: it links the
# pages (and through them the dialogs), the skin, and needs the skin's resources and the shipped
# formats.
target_link_libraries(LongLineBench PRIVATE jek_pages jek_skin)
target_compile_definitions(LongLineBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(LongLineBench vellumor_skin)
