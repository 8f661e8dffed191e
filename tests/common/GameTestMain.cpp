// The main of every test program of the whole game: installs the game's asset sources, then runs the tests.
#include <gtest/gtest.h>

#include "scenes/GeneratedAssets.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    InstallGeneratedAssets();
    return RUN_ALL_TESTS();
}
