#pragma once
// The last few results of a reading that is a pure function of a text and a second key (a
// namespace, or nothing): the parts built with one page read the same documents, and a page
// entered again is given the same texts once more, so the results are kept with their texts and
// handed out again. The most recently used first; beyond N the least recently used is dropped.
// One set per reading and thread (declare it thread_local).

#include <QString>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace shell {

template <typename Result, std::size_t N>
class KeptReadings {
public:
    // The kept result for (text, key), else read()'s, kept when keep(result) is true.
    template <typename Read, typename Keep>
    Result get(const QString& text, const QString& key, Read read, Keep keep) {
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            // A text the stored-file service hands out again is the very same string: once
            // matched by content, the entry keeps that string, so the next match is at once.
            if (it->text.size() == text.size() && it->key == key
                && (it->text.constData() == text.constData() || it->text == text)) {
                it->text = text;
                std::rotate(kept_.begin(), it, it + 1);
                return kept_.front().result;
            }
        }
        Result result = read();
        if (keep(result)) {
            kept_.insert(kept_.begin(), Entry{text, key, result});
            if (kept_.size() > N)
                kept_.pop_back();
        }
        return result;
    }
    template <typename Read>
    Result get(const QString& text, const QString& key, Read read) {
        return get(text, key, read, [](const Result&) { return true; });
    }

private:
    struct Entry {
        QString text, key;
        Result result;
    };
    std::vector<Entry> kept_;
};

} // namespace shell
