# Makes the source tarball (kind.cmake) of the commit SOURCE has checked out,
# into PACKAGES, with its record in BUILD and its SBOM beside it, and signs it
# with the OpenPGP key SIGNING_KEY where it is given one; without one, no
# signature of an earlier build is left beside it. Run by the package
# preset's build, as
#
#   cmake -DSOURCE=... -DBUILD=... -DPACKAGES=... -DVERSION=... -DTIME_FILE=...
#         [-DSIGNING_KEY=FINGERPRINT [-DPASSPHRASE_FILE=FILE]] -P make.cmake
set(name tuition-${VERSION}.tar.gz)
file(MAKE_DIRECTORY ${BUILD} ${PACKAGES})
execute_process(COMMAND git -C ${SOURCE} archive --format=tar --prefix=tuition-${VERSION}/ HEAD
                COMMAND gzip -9n
                OUTPUT_FILE ${PACKAGES}/${name} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${PACKAGES}/${name}.asc)
if(SIGNING_KEY)
  include(${SOURCE}/release/openpgp.cmake)
  include(${TIME_FILE})
  openpgp_time(time ${SIGNING_KEY} $ENV{SOURCE_DATE_EPOCH})
  openpgp_sign(${SIGNING_KEY} ${time} --armor --detach-sign -o ${PACKAGES}/${name}.asc
               ${PACKAGES}/${name})
endif()

# Its record, as a package build's is (kinds/kinds.cmake), and its SBOM.
file(COPY_FILE ${TIME_FILE} ${BUILD}/cpack-time.cmake)
string(JOIN "\t" header build folder delivered version debian triple machine rpm static pie kinds
       artefacts)
string(JOIN "\t" record source ${BUILD} ${PACKAGES} ${VERSION} - - - - no no source ${name})
file(WRITE ${BUILD}/package-record.tsv "${header}\n${record}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${BUILD} -P ${SOURCE}/release/sbom.cmake
                COMMAND_ERROR_IS_FATAL ANY)
