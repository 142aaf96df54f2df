#include "platform/headless.h"

namespace pelmar {

void HeadlessBackend::Keys(std::vector<Key> batch) {
    if (!batch.empty()) script_.push_back(Step{std::move(batch), 0});
}

void HeadlessBackend::Type(const std::vector<Key>& keys) {
    for (const Key& key : keys) Keys({key});
}

void HeadlessBackend::TypeText(const std::string& text) {
    for (char c : text) Keys({Key(1, c)});
}

void HeadlessBackend::Pause(int seconds) {
    script_.push_back(Step{{}, seconds * 1000});
}

void HeadlessBackend::Present(const Pc& pc) {
    ++presents_;
    if (observer_) observer_(pc);
}

Backend::WaitResult HeadlessBackend::Wait(Pc& pc, int timeoutMs) {
    // Only a real wait lets the next batch arrive; a look (timeout 0) finds nothing new.
    if (timeoutMs == 0) return WaitResult::Timeout;
    while (!script_.empty()) {
        Step step = std::move(script_.front());
        script_.pop_front();
        if (step.keys.empty()) {
            if (timeoutMs > 0) {
                if (step.pauseMs > timeoutMs) {
                    // The wait ends inside the pause; the rest of it is still to come.
                    elapsedMs_ += timeoutMs;
                    script_.push_front(Step{{}, step.pauseMs - timeoutMs});
                    return WaitResult::Timeout;
                }
                elapsedMs_ += step.pauseMs;
                if (step.pauseMs == timeoutMs) return WaitResult::Timeout;
                timeoutMs -= step.pauseMs;
                continue;  // a shorter pause passes inside the wait
            }
            elapsedMs_ += step.pauseMs;
            continue;
        }
        for (const Key& key : step.keys) pc.QueueKey(key);
        return WaitResult::Input;
    }
    if (timeoutMs > 0) {
        elapsedMs_ += timeoutMs;
        return WaitResult::Timeout;
    }
    return WaitResult::EndOfInput;
}

}  // namespace pelmar
