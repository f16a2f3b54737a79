# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc)
PRESET ?= release
BUILD := build/$(PRESET)

.PHONY: run test build deps configure format clean content sanitize reliability fuzz

run: build
	$(BUILD)/shardsight $(ARGS)

# Every test of the build, then the unit tests and the short whole-binary runs again under the
# address and undefined-behaviour sanitizers (the sanitize test preset chooses which).
test: build sanitize
	ctest --preset $(PRESET) -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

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

sanitize: deps
	@[ -f build/sanitize/build.ninja ] || cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)

# The long forms of the crash, soak and valgrind runs (docs/reliability.md).
reliability: build
	SHARDSIGHT_RELIABILITY=full ctest --preset $(PRESET) -R '^reliability\.' -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS from its seeds; needs clang with libFuzzer.
FUZZ_SECONDS ?= 60
fuzz: deps
	JOBS=$(JOBS) tests/fuzz/fuzz.sh $(FUZZ_SECONDS)

deps:
	@scripts/install-deps

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
