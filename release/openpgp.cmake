# Signing with OpenPGP, for the scripts that sign SHA256SUMS, the RPM packages
# and the repositories. The key is the one whose fingerprint is given, in the
# keyring of the caller's GNUPGHOME, even where the keyring holds others; it
# never enters the tree. KEYS, in what follows, is one fingerprint or, while
# a new key replaces an old one, both, separated by a comma, the new first:
# both sign what users check with either (SHA256SUMS, the repositories), and
# both are published; an RPM package holds one signature, the old key's,
# which every system that took the packages so far trusts, so that dnf
# takes the packages of the overlap asking no one to trust a key. Its
# passphrase, if it has one, is read by gpg from the file PASSPHRASE_FILE
# (the scripts are given it as -DPASSPHRASE_FILE), through gpg's own prompt
# on no terminal, so that it stands on no command line and no build stops to
# ask for it.
#
# A signature holds the time it was made, which is the artefacts' time
# (SOURCE_DATE_EPOCH, the version's), so that the same key signs the same
# bytes the same way on every build: RSA signatures, as RHEL 8's rpm must
# have, are the same for the same data and time. gpg refuses to sign at a
# time before its key was made, so a key made later (as any key is, for a
# release's own commit) signs at the time it was made.

# The options that give gpg the passphrase, where there is one.
set(openpgp_passphrase --pinentry-mode loopback)
if(PASSPHRASE_FILE)
  list(APPEND openpgp_passphrase --passphrase-file ${PASSPHRASE_FILE})
endif()

# openpgp_time(VARIABLE KEYS BASE): VARIABLE becomes the time in seconds
# since 1970 at which KEYS sign what was made at BASE.
function(openpgp_time variable keys base)
  string(REPLACE "," ";" keys "${keys}")
  execute_process(COMMAND gpg --batch --with-colons --list-secret-keys ${keys}
                  OUTPUT_VARIABLE keys COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "\n(sec|ssb):[^:]*:[^:]*:[^:]*:[^:]*:([0-9]+):" made "\n${keys}")
  set(time ${base})
  foreach(key IN LISTS made)
    string(REGEX REPLACE ".*:([0-9]+):$" "\\1" created "${key}")
    if(created GREATER time)
      set(time ${created})
    endif()
  endforeach()
  set(${variable} ${time} PARENT_SCOPE)
endfunction()

# openpgp_export(KEYS FILE): writes the public keys KEYS to FILE, as users
# are given them to check signatures with.
function(openpgp_export keys file)
  string(REPLACE "," ";" keys "${keys}")
  execute_process(COMMAND gpg --batch --armor --export ${keys} OUTPUT_FILE ${file}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# openpgp_sign(KEYS TIME ARGUMENTS...): runs gpg with ARGUMENTS, signing with
# each of KEYS at TIME.
function(openpgp_sign keys time)
  string(REPLACE "," ";" keys "${keys}")
  list(TRANSFORM keys REPLACE "(.+)" "-u;\\1!")
  execute_process(COMMAND gpg --batch --yes --quiet ${openpgp_passphrase}
                          --faked-system-time ${time}! ${keys} ${ARGN}
                  ERROR_VARIABLE said RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gpg could not sign with ${keys}: ${said}")
  endif()
endfunction()

# openpgp_sign_rpm(KEYS TIME FILE): signs the RPM package FILE with the last
# of KEYS at TIME, as rpmsign does. Debian's rpmsign calls gpg2, which Debian
# has not: gpg is the same.
function(openpgp_sign_rpm keys time file)
  string(REGEX REPLACE ".*," "" fingerprint "${keys}")
  find_program(TUITION_GPG gpg REQUIRED)
  list(JOIN openpgp_passphrase " " passphrase)
  execute_process(COMMAND rpmsign --addsign --define "_gpg_name ${fingerprint}!"
                          --define "__gpg ${TUITION_GPG}"
                          --define "_gpg_sign_cmd_extra_args ${passphrase} --faked-system-time ${time}!"
                          ${file}
                  OUTPUT_QUIET ERROR_VARIABLE said RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rpmsign could not sign ${file}: ${said}")
  endif()
endfunction()
