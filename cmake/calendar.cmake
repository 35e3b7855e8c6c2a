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
