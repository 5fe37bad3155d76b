# EditorDragBench drives the editing view's drag painting.
target_link_libraries(EditorDragBench PRIVATE jek_editor)
