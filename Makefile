# Top-level commands: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install the Debian packages they need first (nothing happens when they are there).
BUILD ?= build
export CCACHE_BASEDIR ?= $(CURDIR)
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench fuzz clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./scripts/run-program.sh $(BUILD)/program

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

# Every benchmark program in turn; the first that fails stops the run with its status.
bench: build
	set -e; for program in $$(find $(BUILD)/bench -maxdepth 1 -type f -executable | sort); do "$$program"; done

# The fuzz targets under clang with the sanitizers, in their own build folder, each run FUZZ_SECONDS
# (FUZZ_TARGETS="card_line ini" runs only those).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz:
	./scripts/install-deps.sh --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DKELVORA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	./scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD)
