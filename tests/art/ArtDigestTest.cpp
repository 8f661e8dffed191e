// Every generated sprite hashed against the committed digests: the same art from every compiler.
#include "Digests.h"
#include "art/Art.h"

namespace {

// Groups of sprites by the first two parts of their names ("soldier/british"), so a change names its family.
std::string GroupOf(const std::string& name) {
    size_t first = name.find('/');
    return first == std::string::npos ? name : name.substr(0, name.find('/', first + 1));
}

TEST(ArtDigestTest, EverySpriteMatchesItsDigest) {
    std::map<std::string, Digest> groups;
    for (const std::string& name : art::AllSpriteNames()) {
        const art::SpriteDef* s = art::GetSprite(name);
        ASSERT_NE(s, nullptr) << name;
        Digest& d = groups[GroupOf(name)];
        d.Add(name);
        d.AddValue(s->pixelsPerUnit);
        d.AddValue(s->pivotX);
        d.AddValue(s->pivotY);
        d.AddValue(s->slice);
        ASSERT_TRUE(s->image) << name;
        d.AddValue(s->image->w);
        d.AddValue(s->image->h);
        d.Add(s->image->rgba.data(), s->image->rgba.size());
    }
    DigestTable table;
    for (const auto& [g, d] : groups) table[g] = d.Hex();
    ExpectDigests(table, FIRESTEP_SOURCE_DIR "/tests/art/digests.txt");
}
}  // namespace
