// The editor's upload window against the real service: the filtered texts, the summary, the upload, the
// two-minute wait after a success, a lost connection and a window closed while its request is on its way.
#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "editor/CustomLevelManager.h"
#include "editor/SaveLoadManager.h"
#include "online/UploadLevelUI.h"
#include "platform/Assets.h"
#include "platform/ContentErrors.h"
#include "platform/UI.h"
#include "scenes/UploadLevelScreen.h"

namespace {

class UploadWindow : public ServiceFixture {
protected:
    UploadLevelUI* ui = nullptr;

    void SetUp() override {
        ServiceFixture::SetUp();
        if (IsSkipped()) return;
        PlayerPrefs::OpenInMemory();
        ContentErrors::Clear();
        CustomLevelManager::levelPlayerCountry = 1;  // France
        CustomLevelManager::levelEnemyCountry = 2;   // Austria-Hungary
        CustomLevelManager::levelStartMoney = 350;
        CustomLevelManager::levelMapType = 2;  // Snow
        CustomLevelManager::levelLength = 1;
        CustomLevelManager::levelWeather = 4;
        CustomLevelManager::levelDifficulty = 3;
        Build();
        NewUser("Amelie");
        // The window is opened from the editor's pause menu, which stops the battle's clock.
        Time::SetTimeScale(0);
    }
    void Build() {
        GameObject* canvas = scene->CreateUIObject("DesignMenuCanvas");
        canvas->AddComponent<Canvas>();
        ui = BuildUploadLevel(*scene, canvas->transform());
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(ContentErrors::All().empty()) << ContentErrors::All().front();
    }
    void Open() {
        ui->gameObject()->SetActive(true);
        Step();
    }
    GameObject* Find(const std::string& name) { return scene->Find(name); }
    bool Shown(const std::string& name) {
        GameObject* g = Find(name);
        return g && g->activeInHierarchy();
    }
    std::string TextOf(const std::string& name) {
        GameObject* g = Find(name);
        ::Text* t = g ? g->GetComponentInChildren<::Text>(true) : nullptr;
        return t ? t->text : "(missing " + name + ")";
    }
    void Click(const std::string& name) {
        GameObject* g = Find(name);
        ASSERT_TRUE(g && g->activeInHierarchy()) << name << " is not shown";
        g->GetComponent<Button>()->Click();
        Step();
    }
    InputField* Field(const std::string& name) { return Find(name)->GetComponent<InputField>(); }
    // Steps frames until the window shows the panel; a guard against a hung service, not a speed check.
    bool StepUntilShown(const std::string& name) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Shown(name) && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return Shown(name);
    }
    void ToSummary(const std::string& name, const std::string& description) {
        Open();
        Field("UploadNameField")->SetText(name);
        Click("UploadNameNextButton");
        Field("UploadDescriptionField")->SetText(description);
        Click("UploadDescriptionNextButton");
        ASSERT_TRUE(Shown("UploadSummaryPanel"));
    }
    Button* UploadButton() { return Find("UploadLevelButton")->GetComponent<Button>(); }
};

TEST_P(UploadWindow, BothTextsAreFilteredAndATextThatFilteringEmptiesIsRefused) {
    Open();
    EXPECT_TRUE(Shown("UploadNamePanel"));
    EXPECT_EQ(TextOf("UploadNameCharactersLeft"), "30 characters left");
    EXPECT_EQ(TextOf("UploadDescriptionCharactersLeft"), "100 characters left");
    Field("UploadNameField")->SetText("$*#|");
    EXPECT_EQ(TextOf("UploadNameCharactersLeft"), "26 characters left");
    Click("UploadNameNextButton");
    EXPECT_EQ(Field("UploadNameField")->text, "");
    EXPECT_EQ(TextOf("UploadNameError"), "Please enter a name");
    EXPECT_TRUE(Shown("UploadNamePanel"));
    EXPECT_FALSE(Shown("UploadDescriptionPanel"));

    Field("UploadNameField")->SetText("Hill|6*0 sh1t");
    Click("UploadNameNextButton");
    EXPECT_EQ(Field("UploadNameField")->text, "Hill60 <3");
    EXPECT_EQ(TextOf("UploadNameError"), "");
    EXPECT_FALSE(Shown("UploadNamePanel"));
    ASSERT_TRUE(Shown("UploadDescriptionPanel"));

    Click("UploadDescriptionNextButton");
    EXPECT_EQ(TextOf("UploadDescriptionError"), "Please enter a description");
    // "[" would split the listing row: the field does not take it, and text that arrives with one
    // anyway loses it to the filter.
    Field("UploadDescriptionField")->SetText("Take the ridge [at dawn]");
    EXPECT_EQ(Field("UploadDescriptionField")->text, "Take the ridge at dawn]");
    Click("UploadDescriptionNextButton");
    EXPECT_EQ(TextOf("UploadDescriptionError"), "");
    ASSERT_TRUE(Shown("UploadSummaryPanel"));
    EXPECT_EQ(TextOf("UploadFinalName"), "Hill60 <3");
    EXPECT_EQ(TextOf("UploadFinalDescription"), "Take the ridge at dawn]");
    EXPECT_EQ(TextOf("UploadStartMoney"), "350");
    EXPECT_EQ(TextOf("UploadMapType"), "Snow");
    EXPECT_EQ(TextOf("UploadLength"), "Medium");
    EXPECT_EQ(TextOf("UploadWeather"), "Snow");
    EXPECT_EQ(TextOf("UploadDifficulty"), "Insane");
    EXPECT_EQ(Find("UploadPlayerFlag")->GetComponent<Image>()->sprite, SpriteNamed("flag/french"));
    EXPECT_EQ(Find("UploadEnemyFlag")->GetComponent<Image>()->sprite, SpriteNamed("flag/austrian"));
    EXPECT_EQ(TextOf("UploadLevelButton"), "upload");
    // In another language the settings read in it, as the editor names them.
    PlayerPrefs::SetInt("language", 2);
    Click("UploadSummaryCancelButton");
    ToSummary("Hill 60", "Take the ridge");
    EXPECT_EQ(TextOf("UploadMapType"), "Neige");
    EXPECT_EQ(TextOf("UploadLength"), "Moyenne");
    EXPECT_EQ(TextOf("UploadDifficulty"), "Infernal");
    PlayerPrefs::SetInt("language", 0);
}

TEST_P(UploadWindow, ASuccessSendsTheLevelAsItStandsAndHoldsTheNextUploadForTwoMinutes) {
    ToSummary("Hill 60", "Take the ridge");
    UploadButton()->Click();  // no frame yet: the reply can only arrive in one
    EXPECT_FALSE(UploadButton()->interactable);
    EXPECT_EQ(TextOf("UploadLevelButton"), "Uploading...");
    ASSERT_TRUE(StepUntilShown("UploadSuccessPanel"));
    EXPECT_FALSE(Shown("UploadSummaryPanel"));
    EXPECT_TRUE(UploadButton()->interactable);
    EXPECT_EQ(TextOf("UploadLevelButton"), "upload");
    // What the service holds: the texts, the map type as the picture, the plain level-data string.
    auto rows = Split(Levels(), '[');
    ASSERT_EQ(rows.size(), 2u);
    auto f = Fields(rows[0]);
    ASSERT_EQ(f.size(), 13u);
    EXPECT_EQ(f[3], "Hill 60");
    EXPECT_EQ(f[11], "Take the ridge");
    EXPECT_EQ(f[7], "2");
    EXPECT_EQ(f[9], SaveLoadManager::HandleLevelData());

    // Within the two minutes, reopening the window shows the wait; after them, the name window.
    Click("UploadSuccessClose");
    Open();
    EXPECT_TRUE(Shown("UploadWaitPanel"));
    EXPECT_FALSE(Shown("UploadNamePanel"));
    EXPECT_FALSE(Shown("UploadSuccessPanel"));
    Click("UploadWaitClose");
    StepSeconds(118);
    Open();
    EXPECT_TRUE(Shown("UploadWaitPanel"));
    Click("UploadWaitClose");
    StepSeconds(2.1f);
    Open();
    EXPECT_FALSE(Shown("UploadWaitPanel"));
    EXPECT_TRUE(Shown("UploadNamePanel"));
    EXPECT_EQ(Field("UploadNameField")->text, "");

    // The wait belongs to the window: the editor scene built afresh has none.
    Click("UploadNameCancelButton");
    ui->gameObject()->SetActive(false);
    Destroy(Find("DesignMenuCanvas"));
    Step();
    Build();
    Open();
    EXPECT_TRUE(Shown("UploadNamePanel"));
}

TEST_P(UploadWindow, AReplyOtherThanZeroShowsTheErrorAndStartsNoWait) {
    // The service holds its own interval between a user's uploads and answers "1" inside it.
    auto o = options;
    o.uploadIntervalSeconds = 3600;
    RestartWith(o);
    Upload("Earlier level");
    ToSummary("Hill 60", "Take the ridge");
    Click("UploadLevelButton");
    ASSERT_TRUE(StepUntilShown("UploadErrorPanel"));
    EXPECT_FALSE(Shown("UploadSuccessPanel"));
    EXPECT_TRUE(UploadButton()->interactable);
    Click("UploadErrorClose");
    Open();
    EXPECT_FALSE(Shown("UploadWaitPanel"));
    EXPECT_TRUE(Shown("UploadNamePanel"));
}

TEST_P(UploadWindow, WithoutAConnectionTheButtonComesBackAndTheSummaryTriesAgain) {
    ToSummary("Hill 60", "Take the ridge");
    StopServer();
    Click("UploadLevelButton");
    ASSERT_TRUE(StepUntilShown("UploadNoInternetPanel"));
    EXPECT_FALSE(Shown("UploadSummaryPanel"));
    EXPECT_TRUE(UploadButton()->interactable);
    EXPECT_EQ(TextOf("UploadLevelButton"), "upload");
    Click("UploadNoInternetRetry");
    EXPECT_FALSE(Shown("UploadNoInternetPanel"));
    ASSERT_TRUE(Shown("UploadSummaryPanel"));
    StartServer();
    Click("UploadLevelButton");
    EXPECT_TRUE(StepUntilShown("UploadSuccessPanel"));
}

TEST_P(UploadWindow, AWindowClosedWhileUploadingDropsTheReplyAndOpensAfresh) {
    ToSummary("Hill 60", "Take the ridge");
    // Both clicks before a frame: the reply can only arrive in one.
    UploadButton()->Click();
    Find("UploadSummaryCancelButton")->GetComponent<Button>()->Click();
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    // The request still reaches the service; its reply reaches nobody.
    for (int i = 0; i < 400 && Split(Levels(), '[').size() < 2; ++i) Step();
    Step(5);
    Open();
    EXPECT_TRUE(Shown("UploadNamePanel"));
    EXPECT_FALSE(Shown("UploadSuccessPanel"));
    EXPECT_TRUE(UploadButton()->interactable);
    EXPECT_EQ(TextOf("UploadLevelButton"), "upload");
}

TEST_P(UploadWindow, NobodySignedInSeesOnlyTheSignInWindow) {
    DatabaseManager::SignOut();
    Open();
    EXPECT_TRUE(Shown("UploadNotSignedInPanel"));
    EXPECT_FALSE(Shown("UploadNamePanel"));
    Click("UploadNotSignedInClose");
    EXPECT_FALSE(ui->gameObject()->activeSelf());
    EXPECT_FALSE(Find("UploadNotSignedInPanel")->activeSelf());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Backends, UploadWindow, ::testing::Values("sqlite"), BackendName);
