// The answers that the fakes of the platform's dialogs give, from a queue the test fills.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace brenvik::platform {

// The oldest answer, taken from the queue; whenEmpty once every answer has been taken.
template <class T>
T TakeAnswer(std::deque<T>& answers, std::type_identity_t<T> whenEmpty) {
    if (answers.empty()) return whenEmpty;
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

// A text box's answer: an answer with a text is OK with that text in the field (written into
// text); one without a text, or none left, is Cancel.
inline bool TakeTextAnswer(std::deque<std::optional<std::string>>& answers, std::string& text) {
    const std::optional<std::string> answer = TakeAnswer(answers, {});
    if (!answer) return false;
    text = *answer;
    return true;
}

}  // namespace brenvik::platform
