// Requests from the game to the application shell (quit).
#pragma once

bool QuitRequested();
void RequestQuit();
