# make run   installs what is missing, builds, starts the editor
# make test  installs what is missing, builds, runs every test (also under
#            AddressSanitizer and UBSan)
# make bench builds and runs the benchmarks
# make install [PREFIX=/usr/local] [DESTDIR=...] builds the editor and installs
#            it with its man page

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# ccache, where a developer has it, keeps rebuilds of other checkouts short.
LAUNCHER = $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CONFIGURE = cmake -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER)
# The sanitizer build only runs the tests: light optimisation and line tables
# build in half the time and still name the line of a finding.
CONFIGURE_ASAN = cmake -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" $(LAUNCHER) -DVX_SANITIZE=ON

.PHONY: all setup build run test test-asan bench install clean

all: build

setup:
	@./scripts/setup

build: setup
	@$(CONFIGURE) -S . -B build >/dev/null
	@cmake --build build -j $(JOBS)

# The editor alone: the tests are built by make test.
run: setup
	@$(CONFIGURE) -S . -B build >/dev/null
	@cmake --build build -j $(JOBS) --target vellumax
	./build/vellumax

test: build
	@$(CONFIGURE_ASAN) -S . -B build-asan >/dev/null
	@cmake --build build-asan -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench:
	@./scripts/setup --bench
	@cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DVX_BENCH=ON -DVX_TESTS=OFF -S . -B build-bench >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; $$b; done
	@$(CONFIGURE) -S . -B build >/dev/null && cmake --build build -j $(JOBS) --target vellumax
	@echo "== bench/idle_and_memory.sh"; bench/idle_and_memory.sh build/vellumax
	@echo "== bench/render_compare.sh"; bench/render_compare.sh build/vellumax
	@echo "== bench/render_xbin.sh"; bench/render_xbin.sh build/vellumax
	@echo "== bench/process_start.sh"; bench/process_start.sh build/vellumax

# The editor alone, then the files cmake's install rules name, under
# $(DESTDIR)$(PREFIX): bin/vellumax and share/man/man1/vellumax.1.
install: setup
	@$(CONFIGURE) -S . -B build >/dev/null
	@cmake --build build -j $(JOBS) --target vellumax
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

clean:
	rm -rf build build-asan build-bench
