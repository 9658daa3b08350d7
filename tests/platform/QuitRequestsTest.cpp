// A request to end the program arrives as a call on the event loop, once for a burst
// of signals, and the default ending returns when the watcher goes.
#include "platform/system/QuitRequests.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace zov::test {
namespace {

TEST(QuitRequests, SignalsBecomeOneCallOnTheEventLoop) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        int calls = 0;
        {
            TQuitRequests requests([&calls] { ++calls; });
            std::raise(signal);
            std::raise(signal);
            EXPECT_EQ(calls, 0) << "not inside the signal handler";
            QElapsedTimer waited;
            waited.start();
            while (calls == 0 && waited.elapsed() < 5000) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(calls, 1) << signal;
        }
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_DFL) << signal;
    }
}

} // namespace
} // namespace zov::test
