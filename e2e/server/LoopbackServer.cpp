/*
 * Speaks just enough HTTP/1.1 to pass a browser's requests to a scheme handler and send back what
 * it returns. Listen opens the socket that Serve accepts from, so it has to run first. Each
 * accepted connection gets a thread that reads one request head, gives its first line to Answer,
 * sends the result and closes. Answer touches no socket, so it can be called on its own with a
 * plain string.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

std::string StatusText(int status) {
    return status == 200 ? "OK" : status == 405 ? "Method Not Allowed" : "Internal Server Error";
}

// send may take only part of the data, so the loop goes on from the first unsent byte.
// MSG_NOSIGNAL turns a connection closed by the browser into an error return; otherwise SIGPIPE
// would by default end the process.
void SendAll(int socket, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

std::string ReadHead(int socket) {
    std::string head;
    char buffer[2048];
    // The blank line ends the head. The size limit is tested before each read, so the result can
    // reach 65535 + 2048 bytes.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head;
}

} // namespace

LoopbackServer::LoopbackServer(shell::SchemeHandler handler) : handler_(handler) {}

LoopbackServer::~LoopbackServer() {
    if (listener_ >= 0) ::close(listener_);
}

std::uint16_t LoopbackServer::Listen(std::uint16_t port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error(std::strerror(errno));
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0)
        throw std::runtime_error(std::strerror(errno));
    // With port 0 the system picks the port during bind, so the real number has to be read back.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

std::string LoopbackServer::Answer(const std::string& requestLine) const {
    const std::size_t methodEnd = requestLine.find(' ');
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from
    // position 4, "/x".
    const std::size_t targetEnd = requestLine.find(' ', methodEnd + 1);
    const std::string method = requestLine.substr(0, methodEnd);
    shell::SchemeResponse response;
    if (method != "GET" && method != "HEAD") {
        response = {405, "text/plain", {}};
    } else {
        response = handler_.Respond(requestLine.substr(methodEnd + 1, targetEnd - methodEnd - 1));
    }
    std::string text = "HTTP/1.1 " + std::to_string(response.Status) + " " + StatusText(response.Status) +
                       "\r\n" + "Content-Type: " + response.ContentType + "\r\n" +
                       "Content-Length: " + std::to_string(response.Body.size()) + "\r\n" +
                       "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    // HEAD keeps the Content-Length of the full body but sends none of it.
    if (method != "HEAD") text.append(response.Body.begin(), response.Body.end());
    return text;
}

void LoopbackServer::Serve() {
    for (;;) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        // One thread per connection: browsers open connections ahead of their requests.
        std::thread([this, client] {
            const std::string head = ReadHead(client);
            // A connection closed before it sent anything gives an empty head and gets no answer.
            if (!head.empty()) SendAll(client, Answer(head.substr(0, head.find("\r\n"))));
            ::shutdown(client, SHUT_WR);
            ::close(client);
        }).detach();
    }
}

} // namespace e2e
