#pragma once
// The error that a component raises to its caller: a number, a description
// and the source.

#include <QString>
#include <stdexcept>

namespace Platform {

class ComError : public std::runtime_error {
public:
    ComError(long number, const QString& description, const QString& source = {})
        : std::runtime_error(description.toStdString()),
          m_number(number), m_description(description), m_source(source) {}

    long Number() const { return m_number; }
    const QString& Description() const { return m_description; }
    const QString& Source() const { return m_source; }

private:
    long m_number;
    QString m_description;
    QString m_source;
};

// Error numbers the platform layers raise themselves.
enum : long {
    errInvalidArgument = 5,
    errTypeMismatch = 13,
    errFileNotFound = 53,
    errObjectNotSet = 91,
    errInvalidUseOfNull = 94,
    errInvalidPropertyValue = 380, // "プロパティの値が不正です。"
    errObjectRequired = 424,
    errDatabase = -2147467259,     // provider error; details in the connection's error list
};

// The runtime's own words for errObjectNotSet, as the clerk's box shows them.
inline QString ObjectNotSetText()
{
    return QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。");
}

// The runtime's own words for a type mismatch (13), an overflow (6) and a
// subscript out of range (9).
inline QString TypeMismatchText() { return QStringLiteral("型が一致しません。"); }
inline QString OverflowText() { return QStringLiteral("オーバーフローしました。"); }
inline QString SubscriptText() { return QStringLiteral("インデックスが有効範囲にありません。"); }

// The runtime's own words for an invalid procedure call or argument (5),
// an invalid use of Null (94), a missing object (424) and a key a keyed
// collection already holds (457).
inline QString InvalidArgumentText() { return QStringLiteral("プロシージャの呼び出し、または引数が不正です。"); }
inline QString InvalidUseOfNullText() { return QStringLiteral("Null の使い方が不正です。"); }
inline QString ObjectRequiredText() { return QStringLiteral("オブジェクトが必要です。"); }
inline QString DuplicateKeyText() { return QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。"); }

// The runtime's own words for errFileNotFound: they name no file.
inline QString FileNotFoundText()
{
    return QStringLiteral("ファイルが見つかりません。");
}

} // namespace Platform
