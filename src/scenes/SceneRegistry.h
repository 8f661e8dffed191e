// Registers every scene of the game with its build index and builder.
#pragma once

void RegisterAllScenes();
