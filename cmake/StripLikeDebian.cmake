# Run by CPack on the staged files, before it packs them (CPACK_PRE_BUILD_SCRIPTS):
#  - strips every ELF file as Debian's dh_strip does: symbols and debugging
#    information, and the .comment and .note sections the compiler and the
#    C library leave (the build ID stays);
#  - gives every directory and program mode 0755 and every other file 0644,
#    whatever the umask of the build, as dh_fixperms does;
#  - dates every file and directory at SOURCE_DATE_EPOCH, so that two builds
#    of one commit give the same package whenever and wherever they are made.
#    SOURCE_DATE_EPOCH is taken from the environment, else from the last
#    commit of the source tree (git log -1 --format=%ct).
set(root "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${root}")
  message(FATAL_ERROR "StripLikeDebian: no staging directory '${root}'")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/*")
foreach(f IN LISTS files)
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${CPACK_TALLARO_STRIP} --remove-section=.comment --remove-section=.note "${f}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

foreach(rule IN ITEMS "-type;d;0755" "-type;f;-perm;/111;0755" "-type;f;!;-perm;/111;0644")
  list(POP_BACK rule mode)
  execute_process(COMMAND find "${root}" ${rule} -exec chmod ${mode} {} + COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_TALLARO_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(WARNING "Neither SOURCE_DATE_EPOCH nor a git history: the package's files keep their build times")
  return()
endif()
# CPack's archives take each file's own time.
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
execute_process(COMMAND find "${root}" -depth -exec touch --no-dereference --date=@${epoch} {} +
                COMMAND_ERROR_IS_FATAL ANY)
