# Warnings for our own code only: Qt and system headers come in as system includes.
function(kavri_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Every source below a folder belongs to its target. New files are picked up on the next build,
# so adding a file never means editing a CMakeLists.txt that others are editing too.
function(kavri_glob_sources out_var)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()
