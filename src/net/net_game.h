// The multiplayer relay object, created idle at start-up and closed at shut-down, and the
// reference-counted socket layer.
#pragma once

#include <mutex>

namespace corvid {

class NetGame {
public:
    // Sends the leave messages of local players, stops the network thread, closes sockets.
    void Close() {}

private:
    std::mutex mutex_;
};

NetGame* Net();
void CreateNetObject();
void DestroyNetObject();

// Drops one reference to the socket layer; the last one closes every socket.
void ReleaseSocketLayer();

}  // namespace corvid
