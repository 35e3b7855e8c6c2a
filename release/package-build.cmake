# Configures, builds and packages one package build of the release's
# (release.cmake), in a folder of its own, and delivers its artefacts to
# PACKAGES, each with its SBOM beside it (sbom.cmake). Run by the package
# preset's build, several at a time, as
#
#   cmake -DSOURCE=... -DBUILD=... -DPACKAGES=... -DGENERATOR=Ninja -DHARDEN=ON
#         -DKINDS=KIND[,KIND...] [-DSTATIC=ON] [-DTOOLCHAIN=FILE [-DTRIPLE=TRIPLE]]
#         [-DDEPENDS_FILE=FILE] [-DSIGNING_KEY=FINGERPRINT [-DPASSPHRASE_FILE=FILE]]
#         [-DPKCS12=FILE -DPASSWORD_FILE=FILE [-DTIMESTAMP_URL=URL]] -P package-build.cmake
#
# The keys (signing.cmake) sign what the build makes: Authenticode the
# Windows program and installer, as CPack makes them; OpenPGP each RPM
# package, once made, as rpmsign signs it. The SBOMs, which name each
# artefact's SHA-256, are written last.
#
# A Debian package built natively leaves in BUILD/depends.txt what
# dpkg-shlibdeps finds its program needs of the C and C++ runtime; a Debian
# package for another CPU, whose libraries are not here to be read, is given
# that file as DEPENDS_FILE: every architecture of a Debian release ships the
# same versions of them.
#
# What each step says goes to BUILD/package-build.log; a step that fails stops
# the build with the end of what it said.
set(log ${BUILD}/package-build.log)
file(MAKE_DIRECTORY ${BUILD})
file(WRITE ${log} "")

# run(WHAT COMMAND...): runs COMMAND, or stops, saying that WHAT failed.
function(run what)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE said ERROR_VARIABLE said
                  RESULT_VARIABLE failed)
  file(APPEND ${log} "${said}")
  if(failed)
    string(LENGTH "${said}" length)
    if(length GREATER 4000)
      math(EXPR start "${length} - 4000")
      string(SUBSTRING "${said}" ${start} -1 said)
      set(said "...${said}")
    endif()
    message(FATAL_ERROR "${what} failed (${failed}) in ${BUILD}; it said:\n${said}")
  endif()
endfunction()

set(options -DTUITION_HARDEN=${HARDEN} -DTUITION_PACKAGE_KINDS=${KINDS}
            -DTUITION_STATIC=${STATIC} -DTUITION_AUTHENTICODE_PKCS12=${PKCS12}
            -DTUITION_AUTHENTICODE_PASSWORD_FILE=${PASSWORD_FILE}
            -DTUITION_AUTHENTICODE_TIMESTAMP_URL=${TIMESTAMP_URL})
if(TOOLCHAIN)
  list(APPEND options --toolchain ${TOOLCHAIN})
endif()
if(TOOLCHAIN AND TRIPLE)
  list(APPEND options -DTUITION_CROSS_TRIPLE=${TRIPLE})
endif()
if(DEPENDS_FILE)
  file(READ ${DEPENDS_FILE} depends)
  list(APPEND options "-DTUITION_DEB_DEPENDS=${depends}")
endif()
run(Configuring ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G "${GENERATOR}" ${options}
                -DCMAKE_BUILD_TYPE=Release -DTUITION_BUILD_TESTS=OFF
                -DTUITION_PACKAGE_DIRECTORY=${PACKAGES})
run(Building ${CMAKE_COMMAND} --build ${BUILD})
# CPack gives the members of a Debian package's outer archive the modes its
# umask leaves, so it packs under Debian's own, 022, whoever runs it.
run(Packing sh -c "cd \"$1\" && umask 022 && exec \"$2\" --config \"$1/CPackConfig.cmake\"" sh
            ${BUILD} ${CMAKE_CPACK_COMMAND})

include(${SOURCE}/cmake/table.cmake)
tuition_read_table(${BUILD}/package-record.tsv build record artefacts)
set(artefacts ${record_${record_ROWS}_artefacts})
string(REPLACE "," ";" artefacts "${artefacts}")
if(SIGNING_KEY AND KINDS MATCHES "rpm")
  include(${SOURCE}/release/openpgp.cmake)
  include(${BUILD}/cpack-time.cmake)
  openpgp_time(time ${SIGNING_KEY} $ENV{SOURCE_DATE_EPOCH})
  foreach(name IN LISTS artefacts)
    if(name MATCHES "[.]rpm$")
      openpgp_sign_rpm(${SIGNING_KEY} ${time} ${PACKAGES}/${name})
    endif()
  endforeach()
endif()
run("Writing the SBOMs" ${CMAKE_COMMAND} -DBUILD=${BUILD} -P ${SOURCE}/release/sbom.cmake)

if(KINDS STREQUAL "deb" AND NOT TOOLCHAIN)
  set(work ${BUILD}/shlibdeps)
  file(MAKE_DIRECTORY ${work}/debian)
  file(WRITE ${work}/debian/control "Source: tuition\n\nPackage: tuition\nArchitecture: any\n")
  execute_process(COMMAND dpkg-shlibdeps -O ${BUILD}/tuition WORKING_DIRECTORY ${work}
                  OUTPUT_VARIABLE depends ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "^shlibs:Depends=([^\n]*).*" "\\1" depends "${depends}")
  file(WRITE ${BUILD}/depends.txt "${depends}")
endif()
