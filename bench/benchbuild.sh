# Sourced by the benchmark scripts from the project's root: the optimised build without
# sanitizers they run from (BUILD_DIR, default build-bench). `bench_build TARGET...` configures it
# and builds the targets (BENCH_BUILD_JOBS jobs, default 4).
BUILD_DIR=${BUILD_DIR:-build-bench}
bench_build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
          -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
    cmake --build "$BUILD_DIR" -j "${BENCH_BUILD_JOBS:-4}" --target "$@" > /dev/null
}
