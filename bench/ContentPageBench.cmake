# ContentPageBench shows a long data content on the content page beside a plain string grid, and
# times the process's CPU against the wall clock during a CD-database lookup of a slow server.
target_link_libraries(ContentPageBench PRIVATE jek_pages)
# It loads the resources the build renders into the run layout's skin folder.
add_dependencies(ContentPageBench vellumor_skin)
