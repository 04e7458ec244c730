# The unit tests in the browser build: the same GoogleTest programs, compiled for wasm and run
# under node (ctest --preset web). GoogleTest itself is built from Debian's source copy.
# Its own CMake file names the targets GTest::gtest and so on, as the desktop's package does.
set(gtest_disable_pthreads ON CACHE BOOL "The browser build has no threads" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# Node runs the test programs. Node 20's fetch would try to load the .wasm as a URL.
find_program(HUNTFIELD_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${HUNTFIELD_NODE} --no-experimental-fetch)

# The code under test is the libraries', optimised as in the page; the test sources themselves
# (assertions, fixtures) compile faster without the full optimisation, and so do the programs'
# links.
set(HUNTFIELD_WEB_TEST_COMPILE_OPTIONS -O1)
# The host's files as they are (the sources' test data, temporary folders), the process's
# environment (HUNTFIELD_ASSETS) and its exit status.
set(HUNTFIELD_WEB_TEST_LINK_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    --pre-js ${CMAKE_SOURCE_DIR}/tests/web/node_environment.js -O1)

# What the browser has no way to do, so the tests that need it do not run in this build (they
# run natively): whole test files, then gtest patterns. Every other test runs under node.
set(HUNTFIELD_WEB_TEST_EXCLUDED_SOURCES
    # The resolver's thread, raw ICMP sockets and a forked child without the capability to open
    # them: the browser answers reachability itself (navigator.onLine).
    tests/engine/platform/network_test.cpp
    # The desktop's SDL haptic device back end (a page vibrates through the browser).
    tests/engine/platform/haptics_device_test.cpp
)
set(HUNTFIELD_WEB_TEST_EXCLUDED
    # fork(): a child process that dies in the middle of a write, or holds the store meanwhile.
    PreferenceStoreCrashTest.*
    PreferenceStoreTest.WritesReachTheFileOnlyAtCommit
    PreferenceStoreTest.AStoreInUseByAnotherProcess*
    PreferenceStoreTest.AnIntactReadOnlyStore*
    PreferenceStoreTest.AJournalOfAnotherDatabase*
    PreferenceStoreTest.AKillAtTheRescue*
    # Hard links, FIFOs and the devices /dev/full: the browser's file system has none.
    PreferenceStoreTest.AStoreWithAnotherName*
    OutputFileTest.AForbiddenFolder*
    OutputFileTest.APipeOrDevice*
    OutputFileTest.AStreamTruncates*
    # setrlimit(): a file size limit stands in for a full disk.
    PreferenceStoreTest.FailedCommitIsLoggedOnce*
    PreferenceStoreTest.WritesLostAtClose*
    # std::thread: a block given back on another thread.
    BlockPool.*AnotherThread
    # The host's resolver and ICMP echoes decide what these expect (a page asks navigator.onLine).
    NetworkFixture.LoopbackIsReported*
    NetworkFixture.UnresolvableHost*
    NetworkFixture.LosingAndRegaining*
    NetworkFixture.SecondMonitorRemovesItself*
    # The desktop's probe for a sound server or device and OpenAL Soft's wave-file output (a
    # page always has Web Audio, and its OpenAL writes no files).
    DeviceChoiceTest.*
    WaveOutputTest.*
    # A GL context or a window: node has no canvas (tests/web/browser_test.cjs draws the page).
    Screenshot.*
    WindowFocus.*
    WindowInput.*
)
