#pragma once

#include <map>
#include <memory>

#include "toolkit/time/CCTimerBackend.h"

// Timer-set timers as juce::Timer objects on the message thread. Use from the message thread only.
class JuceTimerBackend : public CCTimerBackend
{
public:
    JuceTimerBackend();
    ~JuceTimerBackend() override;

    CCTimerRef Install(f64 firstDelay, f64 interval, Handler handler, void* userData) override;
    void SetNextFireTime(CCTimerRef timer, f64 delay) override;
    void Remove(CCTimerRef timer) override;

private:
    class Entry;

    std::map<CCTimerRef, std::unique_ptr<Entry>> entries;
    CCTimerRef nextRef = 1;
};
