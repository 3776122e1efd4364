# Checks the release that the package step wrote to build/packages and its build trees: the files,
# their programs, hardening and notices (the programs then run end to end, see CMakeLists.txt); the
# relinking recipe; how the step fails; and a rebuild elsewhere.
set(scripts "${CMAKE_CURRENT_SOURCE_DIR}/package")
set(packages "${PROJECT_SOURCE_DIR}/build/packages")
set(unpacked "${PROJECT_BINARY_DIR}/unpacked")

add_test(NAME package.release COMMAND "${scripts}/release" "${PROJECT_SOURCE_DIR}" "${unpacked}")
set_tests_properties(package.release PROPERTIES FIXTURES_SETUP unpacked)
set(fixture FIXTURES_REQUIRED unpacked)
set(aarch64 "${unpacked}/aarch64/bin/bigsum")
set(windows "${unpacked}/i686/bigsum.exe")
e2e_tests(package.linux 120
  ARGS "--exe=${unpacked}/x86_64/bin/bigsum" PROPERTIES ${fixture})

add_test(NAME package.relink
  COMMAND "${scripts}/relink" "${packages}" "${unpacked}" "${QEMU_AARCH64}")
add_test(NAME package.failures COMMAND "${scripts}/failures" "${PROJECT_SOURCE_DIR}")
add_test(NAME package.reproducible
  COMMAND "${scripts}/rebuild" "${packages}" "${unpacked}/identity" "${PROJECT_SOURCE_DIR}")
set_tests_properties(package.relink package.failures package.reproducible
  PROPERTIES ${fixture} TIMEOUT 1200)

add_test(NAME build.without_test_libraries
  COMMAND "${scripts}/plain-build" "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/plain-build")
set_tests_properties(build.without_test_libraries PROPERTIES TIMEOUT 600)
