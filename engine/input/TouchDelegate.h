#pragma once
// A handler that claims touches. began() answers whether it claims the
// touch; a claimed touch's moves and end reach only the handlers that
// claimed it.
namespace engine {

struct Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch& touch) = 0;
    virtual void onTouchMoved(Touch&) {}
    virtual void onTouchEnded(Touch&) {}
    virtual void onTouchCancelled(Touch& touch) { onTouchEnded(touch); }
};

}  // namespace engine
