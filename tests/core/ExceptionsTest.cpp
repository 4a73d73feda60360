#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const std::string SampleMessage = "Acc\xE8s refus\xE9 \xFF";

struct RaiseCase {
    const char* type;
    std::function<void()> raise;
    std::function<bool(const Exception*)> isThatType;
};

template <typename E>
bool IsA(const Exception* e)
{
    return dynamic_cast<const E*>(e) != nullptr;
}

TEST(Exceptions, CarryTheirMessageWhenCaughtAsTheBaseTypes)
{
    const RaiseCase cases[] = {
        {"Exception", [] { throw Exception(SampleMessage); }, IsA<Exception>},
        {"EConvertError", [] { throw EConvertError(SampleMessage); }, IsA<EConvertError>},
        {"EInOutError", [] { throw EInOutError(5, SampleMessage); }, IsA<EInOutError>},
        {"EFOpenError", [] { throw EFOpenError(SampleMessage); }, IsA<EFOpenError>},
        {"EOutOfResources", [] { throw EOutOfResources(SampleMessage); }, IsA<EOutOfResources>},
    };
    for (const RaiseCase& c : cases) {
        SCOPED_TRACE(c.type);
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (const Exception& e) {
            EXPECT_TRUE(c.isThatType(&e));
            EXPECT_EQ(e.Message(), SampleMessage);
        }
        try {
            c.raise();
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), SampleMessage);
        }
    }
}

TEST(Exceptions, InOutErrorKeepsItsCode)
{
    for (int code : {0, 2, -1, 1234}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(EInOutError(code, "x").ErrorCode(), code);
    }
}

}  // namespace
