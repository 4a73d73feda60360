#include "core/Exceptions.h"

#include <utility>

Exception::Exception(std::string message) : message_(std::move(message)) {}

const std::string& Exception::Message() const noexcept { return message_; }

const char* Exception::what() const noexcept { return message_.c_str(); }

EInOutError::EInOutError(int errorCode, std::string message)
    : Exception(std::move(message)), errorCode_(errorCode) {}

int EInOutError::ErrorCode() const noexcept { return errorCode_; }
