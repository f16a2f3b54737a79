# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc)
PRESET ?= release
BUILD := build/$(PRESET)

.PHONY: run test build deps configure format clean content bench

run: build
	$(BUILD)/shardsight $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# Runs the benchmarks and the frame-time harness and prints the table of budgets (bench/README.md).
bench: build
	bench/run-bench --build $(BUILD)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset $(PRESET)

# Regenerates every level file from content/levels.recipe (bit for bit the committed ones),
# then assembles the build's content folder.
content: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target polyize
	$(BUILD)/tools/polyize --recipe content/levels.recipe --out content/PolyObjects/Free
	cmake --build --preset $(PRESET) -j $(JOBS) --target content

deps:
	@scripts/install-deps

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
