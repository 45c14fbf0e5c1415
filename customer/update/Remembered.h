#pragma once
// The answers of one rule over texts, kept by text, for rules that depend on
// the text alone and meet the same texts again and again: a customer's
// powers, distances, codes, flags and amounts, and the literals written for
// them. Bounded: a run of texts never seen again empties it rather than
// letting it grow. A rule that raises keeps nothing.

#include <QHash>
#include <QString>

namespace CustUpdateLib {

class Remembered {
public:
    template <class Rule>
    QString operator()(const QString& text, Rule rule)
    {
        const Key key{text};
        const auto it = m_answers.constFind(key);
        if (it != m_answers.cend())
            return *it;
        QString answer = rule(text);
        if (m_answers.size() >= kLimit)
            m_answers.clear();
        m_answers.insert(key, answer);
        return answer;
    }

private:
    static constexpr qsizetype kLimit = 4096;

    // The texts are short: a plain FNV-1a over their characters is enough
    // to spread them and far cheaper than the general string hash.
    struct Key {
        QString text;
        bool operator==(const Key& other) const { return text == other.text; }
        friend size_t qHash(const Key& key, size_t seed = 0) noexcept
        {
            size_t h = 14695981039346656037ULL ^ seed;
            const QChar* p = key.text.constData();
            for (qsizetype i = 0, n = key.text.size(); i < n; ++i) {
                h ^= p[i].unicode();
                h *= 1099511628211ULL;
            }
            return h;
        }
    };

    QHash<Key, QString> m_answers;
};

} // namespace CustUpdateLib
