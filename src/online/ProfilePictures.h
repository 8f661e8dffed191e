// The profile picture table: the service stores an index into it, and every screen that shows a user's
// picture (the account screens, the online browser) reads this one table.
#pragma once
#include <string>
#include <vector>

#include "platform/Render.h"

namespace ProfilePictures {
// The sprite names in the table's order. Never reorder or remove one: stored accounts name them by index.
const std::vector<std::string>& Names();
// The picture of an index; an index the table lacks (a newer game's, a damaged reply) shows the first.
Sprite Picture(int index);
int Count();
}  // namespace ProfilePictures
