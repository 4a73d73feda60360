// Exceptions raised by the run-time core and caught by the application's
// top-level error box. Every exception carries the message that the user is
// shown, in UTF-8; what() returns the same text.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message);

    const std::string& Message() const noexcept;
    const char* what() const noexcept override;

private:
    std::string message_;
};

// Text that is not a valid number (see StrToInt).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A failed file operation; ErrorCode() is the system error code behind it.
class EInOutError : public Exception {
public:
    EInOutError(int errorCode, std::string message);

    int ErrorCode() const noexcept;

private:
    int errorCode_;
};

// A file that could not be opened.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// The system refused a resource (window, handle, memory...).
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};
