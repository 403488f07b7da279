#include "tests/cardreader/vpcdCard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Waits for the socket to be readable; false on a time-out or an error.
bool readable(int socket, int timeoutMs)
{
    pollfd fd{socket, POLLIN, 0};
    return poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN);
}

bool readExactly(int socket, char *buffer, int length, const std::atomic<bool> &stop)
{
    int done = 0;
    while (done < length) {
        if (stop)
            return false;
        if (!readable(socket, 100))
            continue;
        // vpcd writes the length and the command separately: acknowledge at once, or each command waits for the
        // delayed acknowledgement.
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        const ssize_t n = recv(socket, buffer + done, static_cast<size_t>(length - done), 0);
        if (n <= 0)
            return false;
        done += static_cast<int>(n);
    }
    return true;
}

bool sendMessage(int socket, const QByteArray &payload)
{
    QByteArray message;
    message.append(static_cast<char>((payload.size() >> 8) & 0xFF));
    message.append(static_cast<char>(payload.size() & 0xFF));
    message.append(payload);
    return send(socket, message.constData(), static_cast<size_t>(message.size()), MSG_NOSIGNAL) == message.size();
}

} // namespace

bool VpcdCard::Insert(int timeoutMs)
{
    Remove();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(kPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            const int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            m_stop = false;
            m_gone = false;
            m_thread = std::thread([this, fd] { Serve(fd); });
            return true;
        }
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void VpcdCard::Remove()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void VpcdCard::Serve(int socket)
{
    char header[2];
    while (!m_stop && readExactly(socket, header, 2, m_stop)) {
        const int length = (static_cast<quint8>(header[0]) << 8) | static_cast<quint8>(header[1]);
        QByteArray payload(length, '\0');
        if (!readExactly(socket, payload.data(), length, m_stop))
            break;
        if (length == 1) {
            if (payload.at(0) == 4 && !sendMessage(socket, Atr())) // the ATR request; power and reset need no answer
                break;
            continue;
        }
        std::optional<QByteArray> reply;
        {
            std::lock_guard lock(m_mutex);
            reply = m_card.Answer(payload);
        }
        if (!reply || !sendMessage(socket, *reply))
            break;
    }
    // Gone before vpcd can see it: the program learns of the removal only from the closed socket, so a test that
    // asks after the download finds it gone, however late this thread runs.
    m_gone = true;
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}
