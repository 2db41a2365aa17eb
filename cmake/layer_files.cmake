# What the declarations (cmake/layers.cmake) and the checks (cmake/check_opened.cmake,
# cmake/check_layers.cmake) know of the layers' files.

# What the layers' files are, by their extensions: sources, and headers.
set(lentar_source_extensions cc cpp cxx c)
set(lentar_header_extensions h hh hpp hxx inc ipp tcc)

# The layer whose folder holds `path` (relative to the source root), the innermost one, into
# `out`; empty for none. The folders are the caller's `folders_of_layers`, innermost first,
# with their layers in `layers_of_folders`, as lentar_layers_finish (cmake/layers.cmake)
# writes them.
function(lentar_owner_of path out)
  set(owner "")
  foreach(folder layer IN ZIP_LISTS folders_of_layers layers_of_folders)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} start)
    if(start STREQUAL "${folder}/")
      set(owner ${layer})
      break()
    endif()
  endforeach()
  set(${out} "${owner}" PARENT_SCOPE)
endfunction()
