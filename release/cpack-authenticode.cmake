# Run by CPack once it has installed, and stripped, what a Windows package
# holds, before it packs it (CPACK_PRE_BUILD_SCRIPTS): signs tuition.exe with
# Authenticode where the build was given a certificate (authenticode.cmake).
# CPack runs it once for each package, and a time-stamped signature differs
# from one signing to the next, so the program is signed once, kept in
# CPACK_PACKAGE_DIRECTORY under its unsigned hash and the certificate's, and
# the same signed program goes into the zip and the installer.
if(NOT CPACK_TUITION_AUTHENTICODE)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/authenticode.cmake)
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_DIRECTORY}/tuition.exe)
list(GET CPACK_TUITION_AUTHENTICODE 1 pkcs12)
file(SHA256 ${pkcs12} certificate)
foreach(program IN LISTS programs)
  file(SHA256 ${program} unsigned)
  set(signed ${CPACK_PACKAGE_DIRECTORY}/signed-${unsigned}-${certificate}.exe)
  if(NOT EXISTS ${signed})
    authenticode_sign(${program} ${CPACK_TUITION_AUTHENTICODE})
    file(COPY_FILE ${program} ${signed})
  endif()
  file(COPY_FILE ${signed} ${program})
endforeach()
