// The connections a SharedConnection offers to every open of their file in this process.
#ifndef OUTFITTER_NOTES_CONNECTION_SHARE_H
#define OUTFITTER_NOTES_CONNECTION_SHARE_H

#include <filesystem>
#include <memory>
#include <string>

namespace lnimpl {

class Connection;

// Offers the connection until the same token is withdrawn; the newest offer of a file wins.
void OfferConnection(const void *token, std::shared_ptr<Connection> connection);
void WithdrawConnection(const void *token);

// The offered connection of the file `file` leads to now (checked as an open checks it: under
// the root, when there is one), opened for the same user and root; null when there is none.
std::shared_ptr<Connection> OfferedConnection(const std::filesystem::path &file,
                                              const std::string &user,
                                              const std::filesystem::path &root);

}  // namespace lnimpl

#endif
