#pragma once
// The answers of one rule over texts, kept by text, for rules that depend on
// the text alone and meet the same texts again and again: a customer's
// powers, distances, codes, flags and amounts, and the literals written for
// them. Bounded: a text takes the place of the one its slot held, so a run
// of texts never seen again cannot make it grow. A rule that raises keeps
// nothing.

#include "SlotCache.h"

#include <QString>

namespace CustUpdateLib {

template <class Answer>
class RememberedAs {
public:
    template <class Rule>
    Answer operator()(const QString& text, Rule rule)
    {
        const size_t h = hashOf(text);
        if (const Answer* kept = m_answers.find(h, text))
            return *kept;
        Answer answer = rule(text);
        m_answers.keep(h, text, answer);
        return answer;
    }

private:
    // The texts are short: a plain FNV-1a over their characters is enough
    // to spread them and far cheaper than the general string hash.
    static size_t hashOf(const QString& text) noexcept
    {
        size_t h = 14695981039346656037ULL;
        const QChar* p = text.constData();
        for (qsizetype i = 0, n = text.size(); i < n; ++i) {
            h ^= p[i].unicode();
            h *= 1099511628211ULL;
        }
        return h;
    }

    Platform::SlotCache<QString, Answer, 512> m_answers;
};

using Remembered = RememberedAs<QString>;

} // namespace CustUpdateLib
