# The two commands of the README. Both install what is missing, configure and
# build; a second run on a current tree reinstalls and rebuilds nothing.
# `make run` builds only the program, its lookup plug-ins and the postal
# dictionary; `make test` builds the tests as well.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: run test build program setup bench

setup:
	@BUILD=$(BUILD) ./scripts/setup.sh

$(BUILD)/CMakeCache.txt: CMakeLists.txt | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

program: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target program

run: program
	$(BUILD)/PrjVok

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do \
	    if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b; fi; done
