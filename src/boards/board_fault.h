#pragma once

#include "platform_error.h"

// A board that cannot be opened, written or read. The message is the reason, in words, short
// enough to follow "Relaiskarte hid:ABCDE nicht erreichbar: "; detail is what the library or
// the system said, for standard error.
class BoardFault : public PlatformError {
public:
    explicit BoardFault(QString reason, QString detail = {})
        : PlatformError(std::move(reason))
        , m_detail(std::move(detail))
    {
    }

    const QString& detail() const noexcept { return m_detail; }

private:
    QString m_detail;
};
