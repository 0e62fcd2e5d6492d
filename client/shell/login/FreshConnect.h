#pragma once

// The connect of the login road's frameworks to a server whose address they were given.

class KtNetConnection;

// ConnectStoredAfresh
//   Connects to the connection's stored host and port (KtNetConnection::ConnectStored), first
//   closing it when a loss from an earlier use is still flagged: that loss is no loss of this
//   connect. False for no connection and for a failed connect.
bool ConnectStoredAfresh(KtNetConnection* pkConnection);
