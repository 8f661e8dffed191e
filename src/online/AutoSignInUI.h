// AutoSignInUI: signs the stored user in once per process, when the main menu first starts.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

class UserAccountManager;
class LocalDataCloudDataManager;

class AutoSignInUI : public Behaviour<AutoSignInUI> {
public:
    Ref<UserAccountManager> userAccountManager;
    Ref<LocalDataCloudDataManager> _localDataCloudDataManager;
    Ref<Text> textAutoSignInStatus;
    Ref<GameObject> buttonClosePanel;
    std::string newestApplicationVersion;
    Ref<GameObject> applicationVersionError;
    // True at process start: the automatic sign-in runs at most once per process. Defined with its reset.
    static bool firstBootUp;

    void Awake() override;
    void OnEnable() override;

private:
    void Status(const std::string& key, bool red);
    void OnReply(const std::string& reply, const std::string& token);
};
