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

# AUTOMOC under Ninja re-runs only when a file it already scanned changed, so a header that a
# re-glob adds would never get its moc file. Each target therefore carries a generated header
# listing its sources: it is rewritten exactly when the list changes, and since moc scans it,
# that change re-runs moc over the new list.
function(kavri_automoc_follows_sources target)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  string(REPLACE ";" "\n// " listing "${sources}")
  set(header ${CMAKE_CURRENT_BINARY_DIR}/${target}_source_list.h)
  file(CONFIGURE OUTPUT ${header} CONTENT "// Generated: the sources of ${target}.\n// ${listing}\n" @ONLY)
  target_sources(${target} PRIVATE ${header})
endfunction()
