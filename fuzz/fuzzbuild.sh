# Sourced by the fuzz/run_*.sh scripts (from the project's root): the clang build of the fuzz
# targets, without tests or sanitizer options of the test build, in $BUILD_DIR (build-fuzz).
# fuzz_build <targets...> configures it, builds the targets with $JOBS jobs (3) and makes the
# folder the fuzzers write failing inputs to, $BUILD_DIR/artifacts/.
BUILD_DIR=${BUILD_DIR:-build-fuzz}
fuzz_build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
          -DZORV_BUILD_FUZZ=ON -DZORV_BUILD_TESTS=OFF -DZORV_SANITIZE=OFF > /dev/null
    cmake --build "$BUILD_DIR" -j "${JOBS:-3}" --target "$@" > /dev/null
    mkdir -p "$BUILD_DIR/artifacts"
}
