# Set-up and test commands. `make run` and `make test` need only R (with
# testthat) and a C++17 compiler.
R ?= R
RSCRIPT ?= Rscript
LIB := $(CURDIR)/.lib

.PHONY: run test check install clean cli sanitize fuzz bench valgrind

install:
	mkdir -p $(LIB)
	env -u MAKELEVEL MAKEFLAGS=-j8 $(R) CMD INSTALL --no-test-load --library=$(LIB) . >$(LIB)/install.log 2>&1 || { cat $(LIB)/install.log; exit 1; }

# Builds and installs the package into ./.lib and runs the bundled example.
run: install
	R_LIBS=$(LIB) $(RSCRIPT) tools/run.R

# Builds and installs into a temporary library and runs every test; the last
# line printed is "N passed, N failed", and the exit status is non-zero on failure.
# The command-line tool is built first and tested through TUVEX_CLI.
test: cli
	@tools/check_floors.sh || { echo "0 passed, 1 failed"; exit 1; }
	@tmp=$$(mktemp -d) && \
	env -u MAKELEVEL MAKEFLAGS=-j8 $(R) CMD INSTALL --no-test-load --library=$$tmp . >$$tmp/install.log 2>&1 || { cat $$tmp/install.log; echo "0 passed, 1 failed"; exit 1; }; \
	R_LIBS=$$tmp TUVEX_CLI=$(CURDIR)/build/cli/tuvex $(RSCRIPT) tools/test.R; status=$$?; rm -rf $$tmp; exit $$status

# The whole test suite against a build with -fsanitize=address,undefined.
sanitize:
	tools/sanitize.sh

# R under valgrind on calls of every mode; fails on a definitely lost block or
# a memory error from the library.
valgrind:
	tools/valgrind.sh

# libFuzzer over the reader and the file-based modes; FUZZ_SECONDS sets the budget.
fuzz:
	fuzz/run.sh

check:
	rm -rf build/check && mkdir -p build/check
	cd build/check && $(R) CMD build ../.. && _R_CHECK_FORCE_SUGGESTS_=false $(R) CMD check --no-manual rTuvex_*.tar.gz

# The engine without R: every source below src/ except the R doors (r_*.cpp)
# and the unit tests, compiled into build/cli/.
CXX ?= g++
CLI_CXXFLAGS ?= -std=c++17 -O2 -g -Wall -pthread
ENGINE_SOURCES := $(filter-out src/tests/%,$(foreach f,$(wildcard src/*/*.cpp),$(if $(findstring /r_,$(f)),,$(f))))
ENGINE_OBJECTS := $(patsubst src/%.cpp,build/cli/%.o,$(ENGINE_SOURCES))

cli: build/cli/tuvex

build/cli/%.o: src/%.cpp
	@mkdir -p $(dir $@)
	$(CXX) $(CLI_CXXFLAGS) -MMD -MP -Isrc -c $< -o $@

# The tool is linked statically where the static C library and GMP are at
# hand: it then maps only the code it uses, a megabyte and more less than
# the shared libraries' pages, which on small inputs is most of its memory,
# and starts without resolving symbols. Elsewhere only the C++ runtime is
# linked in.
# The compiler prints a library's bare name when it has no such file.
STATIC_LIBS := $(foreach l,libc.a libgmp.a,$(shell $(CXX) -print-file-name=$(l)))
CLI_LDFLAGS ?= $(if $(filter-out /%,$(STATIC_LIBS)),-static-libstdc++ -static-libgcc,-static) -pthread

build/cli/tuvex: $(ENGINE_OBJECTS) build/cli/main.o
	$(CXX) $(CLI_CXXFLAGS) $(CLI_LDFLAGS) -o $@ $^ -lgmpxx -lgmp

build/cli/main.o: cli/main.cpp
	@mkdir -p $(dir $@)
	$(CXX) $(CLI_CXXFLAGS) -MMD -MP -Isrc -c $< -o $@

-include $(ENGINE_OBJECTS:.o=.d) build/cli/main.d

# Benchmark of the command-line tool against cddlib, lrslib and Normaliz on
# ladders of growing sizes; writes bench/RESULTS.md and the plots in
# bench/plots/ in about 20 minutes. BENCH=full runs the larger sizes,
# BENCH_FILTER=regex a subset of the families into build/bench/.
bench: cli
	bench/run.sh

clean:
	rm -rf $(LIB) build src/*.o src/*.d src/*/*.o src/*/*.d src/*.so
