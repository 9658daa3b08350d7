#include "platform/system/QuitRequests.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zov {

#ifdef Q_OS_UNIX
namespace {

constexpr std::array kQuitSignals{SIGTERM, SIGHUP, SIGINT};

// The pair of sockets that carries a signal from its handler to the event loop: a
// handler may do little more than write a byte.
int gSignalSockets[2] = {-1, -1};

void OnQuitSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(gSignalSockets[0], &byte, 1);
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kQuitSignals) {
        sigaction(signal, &action, nullptr);
    }
}

} // namespace
#endif

TQuitRequests::TQuitRequests(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), fOnRequest(std::move(onRequest)) {
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalSockets) != 0) {
        return; // the program then ends the default way
    }
    for (int socket : gSignalSockets) {
        ::fcntl(socket, F_SETFL, O_NONBLOCK);
    }
    fNotifier = new QSocketNotifier(gSignalSockets[1], QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &TQuitRequests::Deliver);
    SetHandlers(OnQuitSignal);
#endif
}

TQuitRequests::~TQuitRequests() {
#ifdef Q_OS_UNIX
    if (fNotifier != nullptr) {
        SetHandlers(SIG_DFL);
        delete fNotifier;
        ::close(gSignalSockets[0]);
        ::close(gSignalSockets[1]);
        gSignalSockets[0] = gSignalSockets[1] = -1;
    }
#endif
}

void TQuitRequests::Deliver() {
#ifdef Q_OS_UNIX
    // Several signals may have come at once: one request answers them all.
    std::array<char, 64> bytes{};
    while (::read(gSignalSockets[1], bytes.data(), bytes.size()) > 0) {
    }
#endif
    fOnRequest();
}

} // namespace zov
