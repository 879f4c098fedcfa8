#pragma once

#include <functional>

// A quit request that arrives while a modal wait runs its nested loop is kept
// until the wait has ended: the code that started the wait still expects to go
// on with the window and the editor in place.
class DeferredQuit
{
public:
    explicit DeferredQuit(std::function<void()> quit) : quit(std::move(quit)) {}

    // Quits now, or later when a modal wait is running.
    void Request();
    // Carries a kept request out once no modal wait runs any more.
    void Poll();
    bool IsPending() const { return pending; }

private:
    std::function<void()> quit;
    bool pending = false;
};
