// The backend with no device: input frames only, no drawing, silent audio.
#pragma once
#include "platform/backend/Backend.h"

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    bool PumpEvents() override;
    void RenderFrame() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    void Present() override {}
    bool hasRenderer() const override { return false; }
};
