/*
 * Cuts blanks off one or both ends of a text by moving an index inward and taking what is left.
 */
#include "Trim.h"

namespace Common {

QString LTrim(const QString& text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text[begin] == u' ')
        ++begin;
    return text.mid(begin);
}

QString RTrim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

QString Trim(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    // An unchanged text is returned as it is, without cutting out a new string.
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

} // namespace Common
