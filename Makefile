# Two commands matter: `make edit FILE=notes.txt` and `make test`.
BUILD      := build
ASAN_BUILD := build-asan
CLANG_BUILD := build-clang
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja

.PHONY: all edit test deps clean format format-check include-check

all: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN)
	cmake --build $(BUILD) -j $(JOBS)

edit: all
	./$(BUILD)/ksedit $(FILE)

SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# A tree of the given compiler under ASan and UBSan, and its unit tests run:
# $(call sanitized,DIR,COMPILER).
define sanitized
	cmake -S . -B $(1) $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=$(2) -DKESTREL_WERROR=ON \
	  -DKESTREL_SANITIZE=ON -DKESTREL_BENCH=OFF
	cmake --build $(1) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(1) --output-on-failure -j $(JOBS) -L unit
endef

# Everything, warnings as errors; then the unit tests under ASan and UBSan, built once by
# clang++ and once by g++: each compiler's sanitizers catch faults the other's miss.
test: deps format-check include-check
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DKESTREL_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(call sanitized,$(CLANG_BUILD),clang++)
	$(call sanitized,$(ASAN_BUILD),g++)

# The formatter decides layout: `make format` applies .clang-format, the test run checks it.
SOURCES = $(shell git ls-files --cached --others --exclude-standard "*.cc" "*.h")
format:
	clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run -Werror $(SOURCES)

# The units of core/ include one another without a cycle.
include-check:
	@scripts/check-include-cycles

deps:
	@scripts/ensure-deps

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD)
