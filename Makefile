# Everything starts here on a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test kartiva bench asan check-format clean

all: build

deps:
	tools/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $$(command -v ninja >/dev/null && echo -G Ninja)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/bin && ./dravex

kartiva: build
	cd $(BUILD)/bin && ./kartiva

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; "$$b" || exit 1; done

# The tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of their own.
asan: deps
	cmake -S . -B build-asan $$(command -v ninja >/dev/null && echo -G Ninja) -DDRAVEX_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) -E '^cardreader'

# The C++ files as the project's .clang-format lays them out (CI runs it; `tools/check-format --fix` lays them out).
check-format: deps
	tools/check-format

clean:
	rm -rf $(BUILD)
