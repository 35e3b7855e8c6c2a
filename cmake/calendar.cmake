# tuition_days(VARIABLE YEAR MONTH DAY): VARIABLE becomes the days from
# 1970-01-01 to that Gregorian date, by Howard Hinnant's days_from_civil: the
# one calendar of the build, which the version's time (version.cmake), a
# certificate's (release/authenticode.cmake) and the package changelog's
# weekdays (scripts/changelog.awk, the same steps in awk) follow.
function(tuition_days variable year month day)
  math(EXPR month "${month}")  # without a leading zero
  math(EXPR day "${day}")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${variable} ${days} PARENT_SCOPE)
endfunction()

# tuition_civil(VARIABLE SECONDS): VARIABLE becomes the UTC day and time of
# day of SECONDS since 1970 as YYYYMMDD.HHMMSS, by days_from_civil's inverse,
# civil_from_days.
function(tuition_civil variable seconds)
  math(EXPR z "${seconds} / 86400 + 719468")
  math(EXPR era "${z} / 146097")
  math(EXPR day_of_era "${z} - ${era} * 146097")
  math(EXPR year_of_era "(${day_of_era} - ${day_of_era} / 1460 + ${day_of_era} / 36524 - ${day_of_era} / 146096) / 365")
  math(EXPR day_of_year "${day_of_era} - (365 * ${year_of_era} + ${year_of_era} / 4 - ${year_of_era} / 100)")
  math(EXPR shifted "(5 * ${day_of_year} + 2) / 153")
  math(EXPR day "${day_of_year} - (153 * ${shifted} + 2) / 5 + 1")
  if(shifted LESS 10)
    math(EXPR month "${shifted} + 3")
  else()
    math(EXPR month "${shifted} - 9")
  endif()
  math(EXPR year "${year_of_era} + ${era} * 400")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} + 1")
  endif()
  math(EXPR clock "${seconds} % 86400")
  math(EXPR hour "${clock} / 3600")
  math(EXPR minute "${clock} % 3600 / 60")
  math(EXPR second "${clock} % 60")
  foreach(part month day hour minute second)
    if(${part} LESS 10)
      set(${part} 0${${part}})
    endif()
  endforeach()
  set(${variable} ${year}${month}${day}.${hour}${minute}${second} PARENT_SCOPE)
endfunction()
