#pragma once
// The number label shared by the two currency displays: a bitmap-font
// label (tag 10024) centred at (75, 15) in its window, kept equal to the
// stored value.
namespace engine {
class Node;
}

class CurrencyLabel {
public:
    static constexpr int kTag = 10024;
    // Adds the label showing "0" to the window.
    static void addTo(engine::Node* window);
    // Shows the value and centres the label again.
    static void show(engine::Node* window, int value);
    // Shows `read()` again whenever the stored hearts or dia have changed,
    // by whatever code (a recovered purchase, a bonus), checked once a frame
    // by comparing one counter.
    static void followStoredValue(engine::Node* window, int (*read)());
};
