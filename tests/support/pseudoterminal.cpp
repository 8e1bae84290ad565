/*
 * Reads the peer side of the pseudo-terminal with poll and read, stopping once count bytes are in
 * or when a wait times out, fails or sees end of input.
 */
#include "pseudoterminal.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

QByteArray PseudoTerminal::readMaster(int count, int timeoutMs)
{
    QByteArray bytes;
    while (bytes.size() < count) {
        pollfd waitFor{masterFd(), POLLIN, 0};
        const int ready = ::poll(&waitFor, 1, timeoutMs);
        // A signal interrupting poll retries the wait instead of ending the read early.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !(waitFor.revents & POLLIN))
            break;
        char chunk[256];
        // Asks for no more than is still missing, so bytes beyond count stay queued for the next
        // call.
        const ssize_t n =
            ::read(masterFd(), chunk, std::min(sizeof chunk, static_cast<size_t>(count - bytes.size())));
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}
