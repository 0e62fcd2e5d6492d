#include "platform/net/TcpHistory.h"

#include <cstddef>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace socket_backend {

bool HadConnection(int descriptor) {
    // A connect that fails has received at most the one reset that refused it; a connection
    // that came up received the peer's SYN-ACK before whatever ended it.
    tcp_info info{};
    socklen_t length = sizeof(info);
    if (::getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
        return false;
    }
    if (length < offsetof(tcp_info, tcpi_segs_in) + sizeof(info.tcpi_segs_in)) {
        return false;
    }
    return info.tcpi_segs_in >= 2;
}

} // namespace socket_backend
