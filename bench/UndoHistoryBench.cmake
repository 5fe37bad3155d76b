# UndoHistoryBench records and undoes moves in the history, and undoes and redoes one in an
# editing view over a project of large texts: it links the project (with the skin's style) and
# reads the shipped formats.
target_link_libraries(UndoHistoryBench PRIVATE jek_editor jek_project jek_skin)
target_compile_definitions(UndoHistoryBench PRIVATE VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
