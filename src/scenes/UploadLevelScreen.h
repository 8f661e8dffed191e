// The editor's upload window, built from its layout and wired to UploadLevelUI.
#pragma once
#include <memory>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ScreenBuilder.h"

class UploadLevelUI;

// "OpenUploadLevel", for the editor's pause menu, which is built before the window: it opens whatever
// window is later put into `window`.
void BindUploadLevelOpener(ScreenBindings& b, const std::shared_ptr<Ref<GameObject>>& window);
// Builds the window (hidden) under parent, the editor's menu canvas, above what is already there.
UploadLevelUI* BuildUploadLevel(Scene& s, Transform* parent);
