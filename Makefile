# The commands of the README (run, test, bench) and the steps they share; each installs what is
# missing first.
JOBS ?= $(shell nproc)
PRESET ?= release
BUILD := build/$(PRESET)

WEB := build/web
SITE := $(WEB)/site

.PHONY: run test build deps configure format clean content sanitize reliability fuzz bench web \
	test-web serve-web deps-web deps-fuzz gallery web-test-packages deb lighthouse

run: build
	$(BUILD)/shardsight $(ARGS)

# Every test of the build, then the unit tests and the short whole-binary runs again under the
# address and undefined-behaviour sanitizers (the sanitize test preset chooses which), then the
# browser tests.
test: build sanitize
	ctest --preset $(PRESET) -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)
	@$(MAKE) --no-print-directory test-web

# One contact sheet of every screen on every screen shape, in the languages and themes of the
# screen matrix: build/gallery/gallery.png, and the excerpt that docs/ keeps for the README.
gallery: build
	/usr/bin/python3 tests/e2e/screens.py gallery $(BUILD)/shardsight . build/gallery --jobs $(JOBS)

# Runs the benchmarks and the frame-time harness and prints the table of budgets (bench/README.md).
bench: build
	bench/run-bench --build $(BUILD)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset $(PRESET)

# The Debian package, $(BUILD)/shardsight_<version>_amd64.deb, then its checks: lintian, its
# dependencies, and its files extracted and validated, played from and opened by link
# (tests/e2e/package.sh, which make test runs on a package of its own).
deb: build
	cd $(BUILD) && cpack -G DEB
	bash tests/e2e/package.sh $(BUILD)/shardsight . $(BUILD)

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
fuzz: deps-fuzz
	JOBS=$(JOBS) tests/fuzz/fuzz.sh $(FUZZ_SECONDS)

deps:
	@scripts/install-deps

deps-web:
	@scripts/install-deps web

deps-fuzz:
	@scripts/install-deps fuzz

# The browser build (emscripten) in build/web; the site to serve is build/web/site. Its content is
# the assembled content folder of the desktop build (PRESET), made first, whose game makes the
# install sheet's screenshots. What a first visit downloads is then
# measured in headless Chromium (every request counted, raw and gzipped) and printed.
web: deps-web configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target content shardsight
	@[ -f $(WEB)/build.ninja ] || cmake --preset web -DSHARDSIGHT_WEB_CONTENT=$(CURDIR)/$(BUILD)/content
	cmake --build --preset web -j $(JOBS)
	@$(MAKE) --no-print-directory web-test-packages
	cd tests/web && node download.mjs

web-test-packages:
	@[ tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ] || \
	  (cd tests/web && npm ci --no-audit --no-fund)

# The browser tests: headless Chromium through playwright-core, and Firefox (under Xvfb) through
# puppeteer-core, against build/web/site.
test-web: web
	cd tests/web && node --test

# Lighthouse on the site, five runs, failing under its marks (tests/web/lighthouse.mjs); a few
# minutes, so apart from make test. Not in CI's run until its marks hold on two cores.
lighthouse: web
	cd tests/web && node lighthouse.mjs

# Serves the site on http://127.0.0.1:8000/ (a service worker needs localhost or https).
serve-web: web
	python3 -m http.server 8000 --bind 127.0.0.1 --directory $(SITE)

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
