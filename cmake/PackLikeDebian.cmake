# Run by CPack on the packages it has made (CPACK_POST_BUILD_SCRIPTS): packs
# each again with dpkg-deb, from its own files and control files, so that the
# archive itself is Debian's: members of mode 0644, owned by root, dated at
# SOURCE_DATE_EPOCH (set by cmake/StripLikeDebian.cmake), whatever the umask
# of the build. CPack's own archive takes the modes of its temporary files.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD "${tree}" "${tree}/DEBIAN" DIRECTORY_PERMISSIONS
       OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  execute_process(COMMAND dpkg-deb --root-owner-group --build "${tree}" "${deb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
