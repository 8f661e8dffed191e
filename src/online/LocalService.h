// LocalService: the game's own web service on the loopback interface, for online levels on one machine.
#pragma once
#include <string>

// Runs inside the game process on its own threads, storing into an SQLite file in the player's data
// directory; it speaks to the game only through real HTTP on 127.0.0.1, like any other service.
class LocalService {
public:
    // Starts the service (once; later calls return the same address) and returns its base address,
    // "http://127.0.0.1:PORT"; "" when it cannot start (no data directory, database or port).
    static std::string Start(const std::string& dataDirectory);
    // Stops it and waits for its threads; safe when it never started.
    static void Stop();
};
