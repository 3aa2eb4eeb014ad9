#pragma once

#include "platform_error.h"

// An address text that names a kind of relay board but is not right after the colon. The
// message says what is wrong and what would be right, in German.
class BoardAddressError : public PlatformError {
public:
    using PlatformError::PlatformError;
};
