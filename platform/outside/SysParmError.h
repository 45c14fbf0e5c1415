#pragma once
// The error of a system parameter read that answered -1, for a caller that
// does not go on without the parameter: the reader's own (what its
// connection or statement raised) when it kept one, else one that says the
// parameters cannot be read.

#include "ComError.h"
#include "SysCommon.h"

namespace SysCommon {

inline Platform::ComError UnreadParameters(const SysCommonC2& reader)
{
    if (reader.LastError())
        return *reader.LastError();
    return Platform::ComError(Platform::errDatabase, QStringLiteral("システムパラメータを読み込めません。"),
                              QStringLiteral("SysCommon.SysCommonC2"));
}

} // namespace SysCommon
