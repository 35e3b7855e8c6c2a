# Which keys sign the release's artefacts. They come from outside, in the
# environment of the configure, and never from the tree nor a command line:
# - TUITION_SIGNING_KEY, the fingerprint of an OpenPGP key in the keyring of
#   GNUPGHOME (gpg's default where that is not set), signs SHA256SUMS, the
#   RPM packages and the repositories, and its public key is published beside
#   the packages and in the keyring packages; its passphrase, if it has one,
#   is in the file TUITION_SIGNING_PASSPHRASE_FILE. While a new key replaces
#   an old one (RELEASING.md), it names both, the new first, separated by a
#   space or a comma, with one passphrase: both sign, and both are published
#   (openpgp.cmake);
# - TUITION_AUTHENTICODE_PKCS12, a PKCS#12 file of a code-signing certificate,
#   its key and the chain that issued it, and TUITION_AUTHENTICODE_PASSWORD_FILE,
#   a file holding its password, sign tuition.exe and the installer, each
#   signature countersigned by the RFC 3161 time-stamping server at
#   TUITION_TIMESTAMP_URL where that is given (a release's must be).
# Each is tried before anything is built: the OpenPGP key must be in the
# keyring, neither expired nor revoked, and sign with the passphrase given
# (gpg-agent is first made to forget any it remembers); the PKCS#12 file must
# open with its password, and its certificate be valid now and for code
# signing. A key that is missing or cannot be used leaves what it would sign
# unsigned, and configuring says why in a line; with
# TUITION_REQUIRE_SIGNATURE=1, as for a release, it stops the configure,
# saying which key and why. Sets TUITION_SIGNING_KEY,
# TUITION_SIGNING_PASSPHRASE_FILE, TUITION_AUTHENTICODE_PKCS12,
# TUITION_AUTHENTICODE_PASSWORD_FILE and TUITION_TIMESTAMP_URL to what will
# sign, or to nothing.
foreach(variable TUITION_SIGNING_KEY TUITION_SIGNING_PASSPHRASE_FILE TUITION_AUTHENTICODE_PKCS12
                 TUITION_AUTHENTICODE_PASSWORD_FILE TUITION_TIMESTAMP_URL)
  set(${variable} "$ENV{${variable}}")
endforeach()
set(unsigned)

string(REGEX REPLACE "[ ,]+" ";" keys "${TUITION_SIGNING_KEY}")
if(NOT keys)
  list(APPEND unsigned "no TUITION_SIGNING_KEY")
endif()
set(passphrase --pinentry-mode loopback)
if(TUITION_SIGNING_PASSPHRASE_FILE)
  list(APPEND passphrase --passphrase-file ${TUITION_SIGNING_PASSPHRASE_FILE})
endif()
foreach(key IN LISTS keys)
  execute_process(COMMAND gpg --batch --with-colons --list-secret-keys ${key}
                  RESULT_VARIABLE missing OUTPUT_VARIABLE listed ERROR_QUIET)
  if(missing)
    list(APPEND unsigned "no secret key ${key} in the keyring")
  elseif(listed MATCHES "(^|\n)sec:([er]):[^:]*:[^:]*:[^:]*:[^:]*:([^:]*):")
    set(state expired)
    if(CMAKE_MATCH_2 STREQUAL "r")
      set(state revoked)
    endif()
    list(APPEND unsigned "the key ${key} is ${state}")
  else()
    execute_process(COMMAND gpgconf --reload gpg-agent OUTPUT_QUIET ERROR_QUIET)
    # To standard output: gpg removes the file it was writing when it
    # fails, and would remove /dev/null.
    execute_process(COMMAND gpg --batch ${passphrase} -u ${key}! --sign -o -
                            ${CMAKE_CURRENT_LIST_FILE}
                    RESULT_VARIABLE refused OUTPUT_QUIET ERROR_VARIABLE said)
    if(refused)
      string(REGEX MATCH "[^\n]+" said "${said}")
      list(APPEND unsigned "the key ${key} cannot sign with the passphrase in\
 '${TUITION_SIGNING_PASSPHRASE_FILE}' (${said})")
    endif()
  endif()
endforeach()
list(JOIN keys "," TUITION_SIGNING_KEY)
if(unsigned)
  set(TUITION_SIGNING_KEY)
  set(TUITION_SIGNING_PASSPHRASE_FILE)
endif()

set(pkcs12 ${TUITION_AUTHENTICODE_PKCS12})
if(NOT pkcs12 OR NOT TUITION_AUTHENTICODE_PASSWORD_FILE)
  list(APPEND unsigned "no TUITION_AUTHENTICODE_PKCS12 and TUITION_AUTHENTICODE_PASSWORD_FILE")
else()
  set(bad)
  find_program(TUITION_OSSLSIGNCODE osslsigncode)
  execute_process(COMMAND openssl pkcs12 -in ${pkcs12} -passin file:${TUITION_AUTHENTICODE_PASSWORD_FILE}
                          -nokeys -clcerts
                  COMMAND openssl x509 -noout -enddate -ext extendedKeyUsage
                  RESULT_VARIABLE unreadable OUTPUT_VARIABLE certificate ERROR_QUIET)
  if(NOT TUITION_OSSLSIGNCODE)
    set(bad "there is no osslsigncode (Debian: osslsigncode)")
  elseif(unreadable)
    set(bad "${pkcs12} does not open with the password in '${TUITION_AUTHENTICODE_PASSWORD_FILE}'")
  elseif(NOT certificate MATCHES "Code Signing")
    set(bad "the certificate in ${pkcs12} is not for code signing")
  else()
    execute_process(COMMAND openssl pkcs12 -in ${pkcs12}
                            -passin file:${TUITION_AUTHENTICODE_PASSWORD_FILE} -nokeys -clcerts
                    COMMAND openssl x509 -noout -checkend 0
                    RESULT_VARIABLE expired OUTPUT_QUIET ERROR_QUIET)
    if(expired)
      string(REGEX MATCH "notAfter=[^\n]*" end "${certificate}")
      set(bad "the certificate in ${pkcs12} has expired (${end})")
    endif()
  endif()
  if(bad)
    list(APPEND unsigned "${bad}")
    set(TUITION_AUTHENTICODE_PKCS12)
    set(TUITION_AUTHENTICODE_PASSWORD_FILE)
  endif()
endif()

if(unsigned)
  list(JOIN unsigned "; " why)
  if("$ENV{TUITION_REQUIRE_SIGNATURE}" STREQUAL "1")
    message(FATAL_ERROR "Not every key can sign (${why}), and a release must be signed "
                        "(TUITION_REQUIRE_SIGNATURE=1): RELEASING.md says how to make the keys "
                        "and give them.")
  endif()
  message(NOTICE "Not every artefact will be signed: ${why}.")
endif()
