#pragma once
// Named notifications inside the process: observers register a callback
// under a name, and posting the name calls them in the order they came.
// Single-threaded (the game thread).
#include <functional>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
public:
    static NotificationCenter& instance();

    // The id removes the observer again.
    int addObserver(const std::string& name, std::function<void()> callback);
    void removeObserver(int id);
    void post(const std::string& name);

    // No observers (tests).
    static void reset();

private:
    struct Observer {
        int id;
        std::string name;
        std::function<void()> callback;
    };
    std::vector<Observer> observers_;
    int nextId_ = 1;
};

}  // namespace engine
