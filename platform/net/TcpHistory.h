#pragma once

namespace socket_backend {

// Whether a TCP socket that now has no peer had one: a connection that came up and was then
// reset by its peer, as opposed to a connect that failed. The socket's pending error is left
// as it is, so a later receive still reports the reset.
bool HadConnection(int descriptor);

} // namespace socket_backend
