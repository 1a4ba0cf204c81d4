# The sample disks of another build tree, QEL_DISK_TREE: `showcase_disk` and `almanac_disk` bring
# that tree's disks up to date, so that this tree's tests depend on them as on disks of their own.
# One step builds both, since two builds of one tree must never run at once.
add_custom_target(qel_shared_disks
    COMMAND ${CMAKE_COMMAND} --build ${QEL_DISK_TREE} --target showcase_disk almanac_disk
    COMMENT "The sample disks of ${QEL_DISK_TREE}"
    USES_TERMINAL VERBATIM)
foreach(disk showcase_disk almanac_disk)
    add_custom_target(${disk} ALL)
    add_dependencies(${disk} qel_shared_disks)
endforeach()
