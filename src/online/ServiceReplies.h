// ServiceReplies: how the online screens read the service's replies, by the protocol's reply tables.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ServiceReplies {

// A record's fields, split at every "|".
std::vector<std::string> Fields(const std::string& record);
// A level listing: the rows of one page and the total of all pages. nullopt for "0" (no match) and for
// "error"; a reply that holds only the total has no rows.
struct Listing {
    std::vector<std::string> rows;
    int total = 0;
};
std::optional<Listing> ReadListing(const std::string& reply);
// The has-liked answer is read without regard to case; the has-reported answer only as exactly "true".
bool HasLiked(const std::string& reply);
bool HasReported(const std::string& reply);
// Whether an account record carries the cloud part (16 fields from a sign-in, 15 from an automatic one).
bool HasCloudPart(const std::vector<std::string>& fields, bool fromManualSignIn);

}  // namespace ServiceReplies
