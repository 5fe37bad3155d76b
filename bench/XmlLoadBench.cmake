# XmlLoadBench times every reader of outside XML, the formats manager's and the project's among
# them, on the readers' tests' hostile documents; the formats manager starts from the standard
# formats of the source tree.
target_link_libraries(XmlLoadBench PRIVATE jek_model jek_formats jek_project)
target_compile_definitions(XmlLoadBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
