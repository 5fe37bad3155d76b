target_link_libraries(FormatsBench PRIVATE jek_formats)
target_compile_definitions(FormatsBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
