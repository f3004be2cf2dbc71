# Front door. `make run` and `make test` install what is missing, build, and go.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps build release run test bench screenshots fuzz format format-check tidy clean install package pot

all: build

deps:
	@bash scripts/install-deps.sh

build: deps release

run: build
	./build/bin/coloring-book $(ARGS)

test: deps format-check
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

# PREFIX and DESTDIR as usual: `make install PREFIX=/usr DESTDIR=/tmp/stage`.
PREFIX ?= /usr/local
# Builds without installing packages: a packager's machine has what the build needs.
release:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

install: release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# A Debian package of the release build: build/release/coloring-book_<version>_<arch>.deb.
package: release
	cd build/release && cpack -G DEB

# The benchmarks and their yardsticks (OpenCV, cairo, Google Benchmark) are built here alone.
bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bin/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.5; done

# The pictures in docs/, made anew by their scripted sessions.
screenshots: build
	@bash scripts/screenshots.sh build/bin/coloring-book

# The file readers under libFuzzer, each for FUZZ_TIME seconds. Not part of `make test`.
FUZZ_TIME ?= 60
FUZZ_TARGETS := nrbf_raw nrbf_stamps xml_records image_decode
fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCB_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCB_BIN_DIR=$(CURDIR)/build/fuzz/bin
	cmake --build build/fuzz -j $(JOBS)
	@set -e; for t in $(FUZZ_TARGETS); do \
	  seeds=tests/fixtures/serializers; [ $$t = image_decode ] && seeds=fuzz/seeds/image_decode; \
	  dict=; [ -f fuzz/$$t.dict ] && dict=-dict=fuzz/$$t.dict; \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/artifacts; \
	  echo "== fuzz_$$t ($(FUZZ_TIME) s)"; \
	  build/fuzz/bin/fuzz_$$t -max_total_time=$(FUZZ_TIME) -timeout=5 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/$$t- $$dict \
	    build/fuzz/corpus/$$t $$seeds; \
	done

# The catalogue's template from the texts the sources mark; then each po/LL.po gains the new
# texts (untranslated) and loses the gone ones.
pot:
	@bash scripts/update-pot.sh
	@for po in po/*.po; do msgmerge --quiet --update --backup=none --no-fuzzy-matching "$$po" po/coloring-book.pot; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

tidy:
	@bash tests/tidy_check.sh . build/debug

clean:
	rm -rf build
