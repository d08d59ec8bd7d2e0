#pragma once
// Calls a node's redraw whenever the stored hearts or dia have changed, by
// whatever code (a purchase the root scene settled, a bonus, another
// dialog), checked once a frame by comparing one counter. For every view
// that shows a currency, a price it can or cannot pay, or a pay button.
#include <functional>

namespace engine {
class Node;
}

class CurrencyWatch {
public:
    static void follow(engine::Node* node, std::function<void()> redraw);
};
