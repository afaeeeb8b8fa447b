# make run   installs what is missing, builds the game (Release) and starts it
# make test  installs what is missing, builds with the sanitizers (Debug) and runs every test, then
#            builds the browser version and runs its smoke test in headless Chromium (make web-test),
#            then builds the Debian package and checks it (make deb-test)
# make bench builds Release and runs the benchmarks
# make deb   builds the Debian package build/package/jellomix_<version>_amd64.deb (make deb-test checks it)
JOBS ?= $(shell nproc)
RELEASE_DIR ?= build/release
TEST_DIR ?= build/debug
WERROR := $(if $(CI),ON,OFF)
# CLANG=1 builds with clang++ (into separate folders), as the browser toolchain would compile it.
ifeq ($(CLANG),1)
RELEASE_DIR := build/clang-release
TEST_DIR := build/clang-debug
COMPILER_FLAGS := -DJELLOMIX_CLANG=ON
endif

.PHONY: run test bench setup release debug clean fuzz

setup:
	@tools/setup.sh

release: setup
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DJELLOMIX_WERROR=$(WERROR) $(COMPILER_FLAGS) > /dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

debug: setup
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DJELLOMIX_SANITIZE=ON -DJELLOMIX_WERROR=$(WERROR) $(COMPILER_FLAGS) > /dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

run: release
	@$(RELEASE_DIR)/jellomix $(ARGS)

test: debug
	@ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory web-test
	@$(MAKE) --no-print-directory deb-test

bench: release
	@$(RELEASE_DIR)/bench/jellomix_bench

clean:
	rm -rf build

# make fuzz   builds the fuzz targets with clang's libFuzzer and the sanitizers (build/fuzz) and runs
#             each for FUZZ_SECONDS (default 60); FUZZ_TARGETS picks some (LevelFile ...), FUZZ_JOBS
#             runs that many at once (default 1). See docs/fuzzing.md.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_DIR ?= build/fuzz
fuzz: setup
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DJELLOMIX_CLANG=ON -DCMAKE_BUILD_TYPE=Debug -DJELLOMIX_SANITIZE=ON -DJELLOMIX_FUZZ=ON \
		-DJELLOMIX_BUILD_APP=OFF -DJELLOMIX_BUILD_BENCH=OFF -DJELLOMIX_WERROR=$(WERROR) > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target jellomix_fuzz_targets
	@FUZZ_DIR=$(FUZZ_DIR) FUZZ_JOBS=$(FUZZ_JOBS) tools/fuzz.sh $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# ---- Browser build (tools/web/, docs/web.md) ------------------------------------------------
# make web        builds the game for the browser into build/web/site (installs what it needs)
# make serve-web  builds it and serves it as deployed on http://127.0.0.1:$(WEB_PORT)$(WEB_PATH) for a
#                 person to try (installable, plays offline; WEB_PATH=/games/jellomix/ puts it in a folder)
# make web-test   builds it and runs the headless-Chromium smoke test (screenshots in build/web/test);
#                 make test runs it too, after the native tests
WEB_PORT ?= 8080
WEB_PATH ?= /

.PHONY: web serve-web web-test

web: setup
	@JOBS=$(JOBS) tools/web/build.sh

serve-web: web
	@python3 tools/web/serve.py build/web/site --port $(WEB_PORT) --path $(WEB_PATH)

web-test: web
	@tools/web/smoke-test.sh

# ---- Debian package (packaging/, docs/package.md) ----------------------------------------------
# make deb       builds the game with Debian's hardening flags into build/package and makes
#                build/package/jellomix_<version>_amd64.deb with CPack
# make deb-test  builds it, unpacks it into build/package/test (no root, no install), runs the
#                unpacked game and jellomix-sim from there and runs lintian on it; make test runs it too
PACKAGE_DIR ?= build/package

.PHONY: deb deb-test

deb: setup
	@PACKAGE_DIR=$(PACKAGE_DIR) JOBS=$(JOBS) WERROR=$(WERROR) tools/debian/build-package.sh

deb-test: deb
	@tools/debian/test-package.sh $(PACKAGE_DIR)
