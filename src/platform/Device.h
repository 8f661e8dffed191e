// The device's own services the menus use: opening a web address in the browser, the on-screen keyboard.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Device {
// Whether an address may be handed to the browser: http or https with a host, no spaces or control
// characters. Anything else (a file, a program, a scheme the desktop would run) is refused.
bool IsWebAddress(const std::string& url);
// Opens a web address in the device's browser. A refused address is logged and opens nothing; returns
// whether it was handed on. Headless runs have no browser and only record it.
bool OpenURL(const std::string& url);
// Every address handed on in this run, oldest first (tests and scenario checks).
const std::vector<std::string>& OpenedURLs();
// The backend's way of opening an address (a window backend installs one; none by default).
void SetUrlOpener(std::function<bool(const std::string&)> opener);

// The on-screen keyboard exists only on touch devices; a desktop has a real one, so opening it is
// nothing, and the text field simply keeps the focus.
bool HasOnScreenKeyboard();
}  // namespace Device
