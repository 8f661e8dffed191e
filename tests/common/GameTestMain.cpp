// The main of every test program of the whole game: installs the game's asset sources, then runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "scenes/GeneratedAssets.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The clips are cached where this build's tests keep them, for the tests and every game they launch.
    setenv("XDG_CACHE_HOME", FIRESTEP_TEST_CACHE, 1);
    InstallGeneratedAssets();
    return RUN_ALL_TESTS();
}
