#pragma once
// The answers a scripted run gives to the dialogs that a phone service would open (the photo
// library's image browser, the camera): each answer goes to the dialog open at that moment, or,
// when none is, to the next one that opens. Answers come later, on the app's thread, like a
// user's would.

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class ScriptedAnswers {
public:
    // A file chosen (or taken), or none: the dialog was cancelled.
    using Answer = std::optional<QString>;

    // A dialog opens; `deliver` hears its answer while `owner` lives. A dialog that opens while
    // another still waits takes its place.
    void open(std::weak_ptr<void> owner, std::function<void(const Answer&)> deliver);
    void answer(Answer a);
    // A dialog is open and waits for its answer.
    bool waiting() const;

private:
    void hand(const Answer& a);

    std::deque<Answer> queued_;
    std::weak_ptr<void> owner_;
    std::function<void(const Answer&)> deliver_;
};

} // namespace platform
