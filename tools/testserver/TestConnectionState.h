#pragma once

// What a message handler keeps per connection between messages: handlers derive their own
// state from this and hang it on the connection (TestServerContext::GetState); it goes away
// with the connection.

class TestConnectionState {
public:
    virtual ~TestConnectionState() = default;
};
