// The one multiplayer relay object.
#include "net/net_game.h"

#include <memory>

namespace corvid {
namespace {

std::unique_ptr<NetGame> g_net;

}  // namespace

NetGame* Net() { return g_net.get(); }
void CreateNetObject() { g_net = std::make_unique<NetGame>(); }
void DestroyNetObject() { g_net.reset(); }
void ReleaseSocketLayer() {}

}  // namespace corvid
