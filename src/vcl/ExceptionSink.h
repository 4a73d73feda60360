// Where the windows send what an event handler let out.
#pragma once

#include <exception>

// What receives an exception out of an event handler: the application, which shows it in its
// error box while the message loop goes on. The windows know it by this face only.
class TExceptionSink {
public:
    virtual void ShowException(const std::exception& error) = 0;

protected:
    ~TExceptionSink() = default;
};
