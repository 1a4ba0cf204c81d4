# The two everyday commands: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
# Every command starts its list of phases with the install; `make test` ends with their wall times
# and their processor times (user and system, of every process a phase waited for).
PHASES := $(CURDIR)/build/phases.txt
PHASE := $(CURDIR)/scripts/phase $(PHASES)

# Where `make install` puts the program (DESTDIR, when given, is put in front of every path).
PREFIX ?= /usr/local

.PHONY: run test bench fuzz deps release test-build install uninstall clean explore stress

deps:
	@rm -f $(PHASES)
	@$(PHASE) install scripts/install-deps

release: deps
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQEL_BUILD_TESTS=OFF -DQEL_BUILD_BENCH=ON \
	    -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build build/release -j $(JOBS)

# With a display the program opens its window on the almanac's disk; without one it plays the tour
# of the whole almanac, content/tour.script, headless (every section of the main menu, the word
# search, a mark, a printed page, the quit question) and writes one screenshot of each step to
# build/screens/. The user's files (the tour's appointment, mark and PDF among them) go to the user
# folder (velarim --help names it), never into the disk or the build.
run: release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    build/release/bin/velarim --disk build/release/disk $(ARGS); \
	else \
	    mkdir -p build/screens && \
	    build/release/bin/velarim --headless --disk build/release/disk --script content/tour.script \
	        --screens build/screens $(ARGS) && \
	    echo "No display: played the tour content/tour.script headless; screenshots in $(CURDIR)/build/screens/"; \
	fi

# The tests are built twice: as the program ships (optimised, the pooled allocator's fast paths
# inline), and with the sanitizers, which the optimised build does not compile. The optimised
# tree builds the sample disks once for both (the disks are the same bytes whoever builds them);
# the sanitizer tree tests its program on them. The optimised tree also compiles the benchmarks,
# so that `make test`, and CI with it, builds every program and benchmark `make release` builds: a
# benchmark that no longer compiles stops the tests, not `make release` (nor `make run`, nor
# `make install`) later.
test-build: deps
	$(PHASE) build:test-release sh -c 'cmake -S . -B build/test-release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	    -DQEL_BUILD_BENCH=ON && cmake --build build/test-release -j $(JOBS)'
	$(PHASE) build:test sh -c 'cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQEL_SANITIZE=ON \
	    -DQEL_DISK_TREE=$(CURDIR)/build/test-release && cmake --build build/test -j $(JOBS)'

# The optimised tree's run also runs each test program whole, its cases in a shuffled order whose
# seed the test's output names (whole.<program>, cmake/GTestSuites.cmake): no case may count on
# what another left behind or on running first. The leak checker skips the caches the font
# configuration library keeps until exit; a fault of the undefined-behaviour checks (an illegal
# instruction, CMakeLists.txt) is reported with its stack. Both runs go on when the first fails;
# the last lines name the tests that failed in each tree with what each failure said (a log's
# tail may be all that is kept of a run) and give every phase's wall and processor time.
failed = $(CURDIR)/scripts/failed-tests $(CURDIR)/build/$(1) build/$(1)
test: test-build
	cd build/test && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ASAN_OPTIONS=handle_sigill=1 \
	    $(PHASE) ctest:test ctest --output-on-failure -j $(JOBS) --timeout 600; first=$$?; \
	cd $(CURDIR)/build/test-release && $(PHASE) ctest:test-release ctest --output-on-failure -j $(JOBS) --timeout 600; \
	second=$$?; [ $$first = 0 ] || $(call failed,test); [ $$second = 0 ] || $(call failed,test-release); \
	$(PHASE) --report; [ $$first = 0 ] && [ $$second = 0 ]

# Two copies of the program at once on one user folder, TRIALS times, their script lines
# interleaved in an order drawn from STRESS_SEED: each types appointments on days of its own, saves a database search and makes
# a tour; after every trial the files hold all that both saved. `make test` runs a few trials of
# it (tests/app/SharedUserFolderRunTest.cpp); this is the long run, on the optimised tree.
TRIALS ?= 200
STRESS_SEED ?= 1998
stress: deps
	cmake -S . -B build/test-release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQEL_BUILD_BENCH=ON
	cmake --build build/test-release -j $(JOBS) --target app_tests velarim qelc almanac_disk
	cd build/test-release && VELARIM_STRESS_TRIALS=$(TRIALS) VELARIM_STRESS_SEED=$(STRESS_SEED) \
	    bin/app_tests --gtest_filter='SharedUserFolderStress.*'

# The program explores itself (tools/explore): short random walks of the release build's screens,
# headless on its disk, for SECONDS of real time from SEED (random unless given, and printed),
# JOBS runs at a time.
# Each fault's shrunk script is printed above the last line, the summary, and kept in
# build/explore/ (`velarim_explore --replay build/explore` replays it, then closes the window and
# confirms the quit as the explorer ends its runs; a "# words:" line gives the words after the
# options, "# start: intro" a start with the intro, "# signal: at start" or "# signal: after N" a
# SIGTERM as the run starts or once it took its N lines). Each run starts on a date of 1900 to 2199
# (its first line); a share of runs is sent SIGTERM, which must end it within a second with status
# 0 and its user files whole. A share has its input end at a random moment instead of the quit (a
# box, a dialog or a menu open: "# input: ends"), which must end it with status 0 or 3; a share is
# played again with one of the user files it wrote held by another program for a while or to the
# end, or under a file-size limit ("# hold:", "# file size limit:"), and its files must then hold
# all it wrote unless a box said it was not saved. After a step to a state (the agenda's arrows
# and months, an entry's, a medium's or a map's previous and next, the timeline's lines, a page
# opened), a run may reach the state again another way and compare the two pictures (its shots
# two-ways-N-a and -b). A share answers a dialog by its key (Enter, Escape, the window's close) and
# again by a click on its button (OK, Cancelar, Sair): the screen after and every user file must be
# the same. A share is played with a second copy of the program on the same user folder, which
# plays the first copy's lines between them, typing other texts half the time: every value either
# copy wrote must be in the files at the end, whole (or joined, or under the name a notice gave),
# unless a box of that copy named the file. A share of the runs reaching the database types a
# figure a cell shows as a criterion: the search must find something exactly when a cell meets it.
# Half the runs reaching the word search type what the pages seen showed (an entry's title, two
# words of its text in parentheses as a phrase, a word's beginning with "*") and press a button of
# the result; most runs play the quiz by what it said of earlier answers.
# Every box's text must be whole and fit the window. Status 0 only without a fault.
SECONDS ?= 600
SEED ?= random
explore: release
	@rm -rf build/explore
	build/release/bin/velarim_explore --program build/release/bin/velarim --disk build/release/disk \
	    --qelc build/release/bin/qelc --screens-list content/almanac/screens.txt \
	    --seed $(SEED) --seconds $(SECONDS) --jobs $(JOBS) --out build/explore

# The program and its tools into $(PREFIX)/bin, the sample disk into $(PREFIX)/share/velarim/disk,
# the desktop entry, the icon and the manual page (cmake/Install.cmake). The list of what was
# installed, build/release/install_manifest.txt, and the folders the install made,
# build/release/install_dirs.txt, are what `make uninstall` removes.
install: release
	scripts/install-tree build/release "$(DESTDIR)"

uninstall:
	scripts/uninstall-tree build/release "$(DESTDIR)"

# Each benchmark prints its own report; its goal lines (bench/GoalLine.h) are gathered at the end.
# The report keeps no colour codes: a benchmark table's last colour reset would otherwise stand at
# the start of the line after it, the first goal line. ALMANAC_VS names another build's
# almanac_bench (an earlier version of the program), which almanac_bench measures side by side
# with this one for its goals against it.
ALMANAC_VS ?=
bench: release
	@set -e; report=build/release/bench-report.txt; : > $$report; \
	for b in build/release/bench/*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	    set --; [ "$${b##*/}" != almanac_bench ] || [ -z "$(ALMANAC_VS)" ] || set -- --vs "$(ALMANAC_VS)"; \
	    echo "== $$b $$*" | tee -a $$report; "$$b" "$$@" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | tee -a $$report; done; \
	echo "== goals"; grep '^goal' $$report || true; \
	echo "$$(grep '^goal' $$report | grep -vc 'not met$$') met, $$(grep -c '^goal.*not met$$' $$report) not met"

# The libFuzzer harnesses, built with clang alone (not the program or its disk), then each run once
# over its seed corpus. A long run of one: build/fuzz/fuzz/NAME fuzz/corpus/DIR.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DQEL_FUZZ=ON -DQEL_SANITIZE=ON -DQEL_BUILD_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	cd build/fuzz && ctest --output-on-failure -j $(JOBS) -R '^fuzz_run\.' --timeout 600

clean:
	rm -rf build
