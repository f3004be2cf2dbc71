# Front door. `make run` and `make test` install what is missing, build, and go.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps build run test bench format format-check tidy clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	./build/bin/coloring-book $(ARGS)

test: deps format-check
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

bench: build
	@for b in build/bin/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.5; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

tidy:
	@git ls-files 'src/*.cpp' | xargs clang-tidy -p build/debug --quiet

clean:
	rm -rf build
