# make run   installs what is missing, builds, starts the editor
# make test  installs what is missing, builds, runs every test (also under
#            AddressSanitizer and UBSan)
# make bench builds and runs the benchmarks

JOBS ?= $(shell nproc)
CONFIGURE = cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all setup build run test test-asan bench clean

all: build

setup:
	@./scripts/setup

build: setup
	@$(CONFIGURE) -S . -B build >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/vellumax

test: build
	@$(CONFIGURE) -S . -B build-asan -DVX_SANITIZE=ON >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCH=ON -DVX_TESTS=OFF -S . -B build-bench >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; $$b; done
	@$(CONFIGURE) -S . -B build >/dev/null && cmake --build build -j $(JOBS) --target vellumax
	@echo "== bench/idle_and_memory.sh"; bench/idle_and_memory.sh build/vellumax

clean:
	rm -rf build build-asan build-bench
