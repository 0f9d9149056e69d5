/*
 * Pairs answers with dialogs whichever comes first: an answer without a waiting dialog is queued,
 * and each opening dialog takes the oldest one.
 */
#include "platform/ScriptedAnswers.h"
#include "platform/Later.h"

namespace platform {

void ScriptedAnswers::open(std::weak_ptr<void> owner, std::function<void(const Answer&)> deliver) {
    owner_ = std::move(owner);
    deliver_ = std::move(deliver);
    if (!queued_.empty()) {
        const Answer a = queued_.front();
        queued_.pop_front();
        hand(a);
    }
}

void ScriptedAnswers::answer(Answer a) {
    if (waiting())
        hand(a);
    else
        queued_.push_back(std::move(a));
}

// A dialog whose owner has gone no longer counts, so the answer is kept for the next.
bool ScriptedAnswers::waiting() const { return deliver_ && !owner_.expired(); }

void ScriptedAnswers::hand(const Answer& a) {
    // The dialog closes with its answer: the next one must open anew.
    auto deliver = std::move(deliver_);
    // Moving from a std::function need not empty it, and waiting() tests it.
    deliver_ = nullptr;
    runLater(owner_, [deliver = std::move(deliver), a] { deliver(a); });
}

} // namespace platform
