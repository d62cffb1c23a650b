#include <gtest/gtest.h>

#include <QtConcurrent>

#include <stdexcept>

#include "core/utils/exception_text.h"

// Work run on the thread pool hands its std::exception on wrapped, as "std::exception": a
// notice or a log line built from the failure still gives the reason the work gave.
TEST(ExceptionText, AFailedFutureGivesTheReasonOfItsWork)
{
    QFuture<QString> failed = QtConcurrent::run([]() -> QString { throw std::runtime_error("disque plein"); })
                                  .onFailed([](const std::exception& error) { return exceptionText(error); });
    EXPECT_EQ(failed.result(), QStringLiteral("disque plein"));

    QFuture<int> work = QtConcurrent::run([]() -> int { throw std::runtime_error("base verrouillée"); });
    try {
        work.waitForFinished();
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "std::exception");
        EXPECT_EQ(exceptionText(error), QStringLiteral("base verrouillée"));
    }
    EXPECT_EQ(exceptionText(std::logic_error("refusé")), QStringLiteral("refusé"));
}
