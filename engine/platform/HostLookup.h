#pragma once
// Host-name resolution that never blocks its caller: the lookup runs on a worker thread and the
// main thread polls for the result once per frame.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HostLookup {
public:
    /// Starts resolving `hostName` (a name or a numeric address) and returns at once.
    explicit HostLookup(std::string hostName);
    /// Does not wait: a lookup still running finishes on its own and its result is dropped.
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    const std::string& HostName() const { return _hostName; }
    /// Whether the lookup has finished, with or without addresses.
    bool IsDone() const;
    /// Finished with at least one address.
    bool Succeeded() const { return !Addresses().empty(); }
    /// The addresses in numeric text form, in the resolver's order, each once; empty until done.
    const std::vector<std::string>& Addresses() const;
    /// The resolver's message when the lookup failed with an error; empty otherwise.
    const std::string& Error() const;

private:
    struct Result;

    std::string _hostName;
    std::shared_ptr<Result> _result;  // shared with the worker, which may outlive this object
};

}  // namespace engine
