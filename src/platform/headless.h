// A back end without a terminal, for tests: keys come from a script, the screen is read
// back from video memory, and time is a counter that only the script moves.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace pelmar {

class HeadlessBackend : public Backend {
public:
    // Queues one batch of keys. A batch reaches the keyboard buffer only when the program
    // waits for a key with the buffer empty, so keys of later batches are never "typed
    // ahead" and survive a discard of the keyboard; the keys of one batch arrive together.
    void Keys(std::vector<Key> batch);
    // Each key its own batch.
    void Type(const std::vector<Key>& keys);
    // Each character of text its own batch.
    void TypeText(const std::string& text);
    // The user does nothing for this long: a timed wait runs out, an untimed one skips it.
    void Pause(int seconds);

    // Called whenever the program brings the display up to date, that is each time it is
    // about to wait: a test sees every screen the user would see.
    void OnPresent(std::function<void(const Pc&)> observer) { observer_ = std::move(observer); }

    bool ScriptDone() const { return script_.empty(); }
    long long ElapsedMs() const { return elapsedMs_; }
    int Presents() const { return presents_; }

    void Present(const Pc& pc) override;
    WaitResult Wait(Pc& pc, int timeoutMs) override;

private:
    struct Step {
        std::vector<Key> keys;  // empty: a pause
        int pauseMs = 0;
    };
    std::deque<Step> script_;
    long long elapsedMs_ = 0;
    int presents_ = 0;
    std::function<void(const Pc&)> observer_;
};

}  // namespace pelmar
