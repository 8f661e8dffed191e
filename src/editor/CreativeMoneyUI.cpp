// CreativeMoneyUI: the field shows the start money and writes it back as it is typed.
#include "editor/CreativeMoneyUI.h"

#include <string>

#include "editor/CustomLevelManager.h"
#include "editor/LevelDataString.h"

void CreativeMoneyUI::Start() {
    if (!_inputFieldMoney) return;
    _inputFieldMoney->contentType = InputField::ContentType::IntegerNumber;
    _inputFieldMoney->SetText(std::to_string(CustomLevelManager::levelStartMoney));
}

void CreativeMoneyUI::SetCreativeMoney() {
    if (!_inputFieldMoney || _inputFieldMoney->text.empty()) return;
    // A lone "-" or a number too large for the funds is not a sum yet; the last one stays.
    if (auto v = level_data::ParseInt(_inputFieldMoney->text)) CustomLevelManager::levelStartMoney = *v;
}
