# The one reader of the project's tables, such as cmake/cpus.txt and the
# package builds' records: lines that begin with '#' are comments, the first
# other line is a header naming the columns, and each line after it is a row.
# Fields are separated by tabs where the header has one (a record's fields
# may hold spaces), and by runs of spaces otherwise (a table kept by hand,
# aligned). Columns are found by their names, so that a column added to a
# table anywhere leaves every reader right. .ci/table.sh reads them the same
# way in bash.
#
# tuition_read_table(FILE KEY PREFIX COLUMN...): sets, in the caller's scope,
# PREFIX_ROWS to the values of column KEY, one a row in the table's order,
# and PREFIX_<value>_<COLUMN> to each row's field in each COLUMN. A KEY or
# COLUMN that the header does not name stops the configure, naming it, and
# so does a row whose fields the header does not match.
function(tuition_read_table file key prefix)
  file(STRINGS ${file} lines REGEX "^[^#]")
  list(POP_FRONT lines header)
  tuition_table_fields(names "${header}" "${header}")
  list(LENGTH names width)
  foreach(column IN ITEMS ${key} ${ARGN})
    list(FIND names ${column} at_${column})
    if(at_${column} EQUAL -1)
      list(JOIN names " " named)
      message(FATAL_ERROR "${file} has no column '${column}', which the build reads (its header "
                          "names ${named}).")
    endif()
  endforeach()
  set(rows)
  foreach(line IN LISTS lines)
    tuition_table_fields(fields "${header}" "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL width)
      message(FATAL_ERROR "${file}: a row has ${count} fields, where the header names ${width}: "
                          "${line}")
    endif()
    list(GET fields ${at_${key}} row)
    list(APPEND rows ${row})
    foreach(column IN LISTS ARGN)
      list(GET fields ${at_${column}} value)
      set(${prefix}_${row}_${column} "${value}" PARENT_SCOPE)
    endforeach()
  endforeach()
  set(${prefix}_ROWS ${rows} PARENT_SCOPE)
endfunction()

# tuition_table_fields(VARIABLE HEADER LINE): VARIABLE becomes LINE's fields,
# separated as HEADER's are.
function(tuition_table_fields variable header line)
  if(header MATCHES "\t")
    string(REPLACE "\t" ";" fields "${line}")
  else()
    string(REGEX MATCHALL "[^ ]+" fields "${line}")
  endif()
  set(${variable} "${fields}" PARENT_SCOPE)
endfunction()
