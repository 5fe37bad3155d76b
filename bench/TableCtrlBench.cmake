# TableCtrlBench opens the table editor's control on a long table of contents.
target_link_libraries(TableCtrlBench PRIVATE jek_controls)
