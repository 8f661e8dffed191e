// Every generated clip hashed against the committed digests: the same sound from every compiler.
#include "Digests.h"
#include "sound/Sounds.h"

namespace {

TEST(SoundDigestTest, EveryClipMatchesItsDigest) {
    DigestTable table;
    for (const std::string& name : sfx::AllNames()) {
        const sfx::Clip* c = sfx::Get(name);
        ASSERT_NE(c, nullptr) << name;
        Digest d;
        d.AddValue(c->sampleRate);
        d.Add(c->samples.data(), c->samples.size() * sizeof(int16_t));
        table[name] = d.Hex();
    }
    ExpectDigests(table, FIRESTEP_SOURCE_DIR "/tests/sound/digests.txt");
}
}  // namespace
