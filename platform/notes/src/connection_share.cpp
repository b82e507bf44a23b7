#include "connection_share.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "connection.h"
#include "file_confinement.h"

namespace lnimpl {
namespace {

struct Offer {
    const void *token;
    std::shared_ptr<Connection> connection;
};

std::mutex offersMutex;
// Read without the lock by every open: a process that shares nothing pays one load.
std::atomic<bool> anyOffer{false};

std::vector<Offer> &Offers()
{
    static std::vector<Offer> offers;
    return offers;
}

}  // namespace

void OfferConnection(const void *token, std::shared_ptr<Connection> connection)
{
    std::lock_guard lock(offersMutex);
    Offers().push_back({token, std::move(connection)});
    anyOffer = true;
}

void WithdrawConnection(const void *token)
{
    std::shared_ptr<Connection> released;  // closed outside the lock
    std::lock_guard lock(offersMutex);
    auto &offers = Offers();
    const auto found = std::find_if(offers.begin(), offers.end(),
                                    [token](const Offer &offer) { return offer.token == token; });
    if (found == offers.end()) return;
    released = std::move(found->connection);
    offers.erase(found);
    anyOffer = !offers.empty();
}

std::shared_ptr<Connection> OfferedConnection(const std::filesystem::path &file,
                                              const std::string &user,
                                              const std::filesystem::path &root)
{
    if (!anyOffer) return nullptr;
    std::vector<std::shared_ptr<Connection>> candidates;  // newest first
    {
        std::lock_guard lock(offersMutex);
        const auto &offers = Offers();
        for (auto offer = offers.rbegin(); offer != offers.rend(); ++offer)
            if (offer->connection->UserName() == user && offer->connection->Root() == root)
                candidates.push_back(offer->connection);
    }
    // The name is checked only when a connection could be handed out: an open of another
    // user's or root's file meets the seams of its own open alone.
    if (candidates.empty()) return nullptr;
    const auto identity = IdentityOfOpen(file, root);
    if (!identity) return nullptr;
    for (auto &candidate : candidates)
        if (candidate->Identity() == *identity) return candidate;
    return nullptr;
}

}  // namespace lnimpl
