# Signing with Authenticode, for the scripts that sign tuition.exe and the
# installer, with osslsigncode 2.9 (Debian 12's backports), whose signatures
# this build's are: another version signs otherwise. The certificate and its
# key are a PKCS#12 file, whose password is read from a file, never from a
# command line; neither enters the tree. The signature holds the time it was
# made, which is the artefacts' time (SOURCE_DATE_EPOCH), or the
# certificate's first valid second if that is later, so that the same
# certificate signs the same bytes the same way on every build.

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/calendar.cmake)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

# authenticode_sign(FILE TOOL PKCS12 PASSWORD_FILE [TIMESTAMP_URL]): signs
# FILE in place, countersigned by the RFC 3161 time-stamping server at
# TIMESTAMP_URL where one is given. A time stamp says the signature was made
# while the certificate was valid, so that Windows still takes it after the
# certificate's end; it holds the server's time and its own signature, so
# that a time-stamped file is the same only with the same stamp.
function(authenticode_sign file tool pkcs12 password_file)
  set(stamp)
  if(ARGN)
    set(stamp -ts ${ARGN})
  endif()
  # An installer's signature covers its streams' metadata too.
  set(installer)
  if(file MATCHES "[.]msi$")
    set(installer -add-msi-dse)
  endif()
  execute_process(COMMAND openssl pkcs12 -in ${pkcs12} -passin file:${password_file} -nokeys
                          -clcerts
                  COMMAND openssl x509 -noout -startdate
                  OUTPUT_VARIABLE start OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  # As openssl writes it: notBefore=Dec 13 07:29:04 2026 GMT.
  string(REGEX MATCH "notBefore=([A-Z][a-z][a-z]) +([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([0-9]+) GMT"
         start "${start}")
  list(FIND months ${CMAKE_MATCH_1} month)
  math(EXPR month "${month} + 1")
  tuition_days(days ${CMAKE_MATCH_6} ${month} ${CMAKE_MATCH_2})
  math(EXPR valid
       "${days} * 86400 + ${CMAKE_MATCH_3} * 3600 + ${CMAKE_MATCH_4} * 60 + ${CMAKE_MATCH_5}")
  set(time $ENV{SOURCE_DATE_EPOCH})
  if(NOT time OR valid GREATER time)
    set(time ${valid})
  endif()
  execute_process(COMMAND ${tool} sign -pkcs12 ${pkcs12} -readpass ${password_file} -h sha256
                          -n tuition -time ${time} ${stamp} ${installer} -in ${file}
                          -out ${file}.signed
                  OUTPUT_QUIET ERROR_VARIABLE said RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "osslsigncode could not sign ${file}: ${said}")
  endif()
  file(RENAME ${file}.signed ${file})
endfunction()
