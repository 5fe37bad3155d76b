target_link_libraries(LongContentBench PRIVATE jek_project)
target_compile_definitions(LongContentBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
