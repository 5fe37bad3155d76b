target_link_libraries(LongContentBench PRIVATE jek_project jek_skin)
target_compile_definitions(LongContentBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
