#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace zov {

// Turns the operating system's requests to end the program (SIGTERM, SIGHUP and
// SIGINT on POSIX systems: a session that logs out, a terminal that closes, a kill)
// into a call on the event loop, where the program can still save what it must. One
// watcher at a time; while it lives the default ending is suspended, so the handler
// must end the program itself.
class TQuitRequests : public QObject {
public:
    explicit TQuitRequests(std::function<void()> onRequest, QObject* parent = nullptr);
    ~TQuitRequests() override;

private:
    void Deliver();

    std::function<void()> fOnRequest;
    QSocketNotifier* fNotifier = nullptr;
};

} // namespace zov
