# Top-level commands: `make run` builds and starts the program, `make test` builds and runs every test.
# Both install the Debian packages they need first (nothing happens when they are there).
BUILD ?= build
export CCACHE_BASEDIR ?= $(CURDIR)
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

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

bench: build
	for program in $(BUILD)/bench/*; do "$$program"; done

clean:
	rm -rf $(BUILD)
