// A small scene that shows the engine working: a walker crossing a gate that counts its entries.
#pragma once

constexpr int kEngineDemoScene = 501;
void RegisterEngineDemoScene();
