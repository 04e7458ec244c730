#pragma once
// Counts the program's operator new calls while a counter lives (the test binary replaces the
// global allocation functions), to show that playing sounds allocates nothing.

namespace engine::audio_test {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;
};

}  // namespace engine::audio_test
