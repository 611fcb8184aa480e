#include "HintPage.h"

#include "HintText.h"

#include "Current/Font.h"

namespace Morvanel::UI::Controls::Hints {

HintPage::HintPage()
    : _layoutRoot(std::make_shared<toolkit::Grid>()), _mainPanel(std::make_shared<toolkit::StackPanel>()),
      _txtTitle(std::make_shared<toolkit::TextBlock>()), _hintsPanel(std::make_shared<toolkit::StackPanel>()),
      _btnClose(std::make_shared<TextButton>()) {
    _layoutRoot->SetName("LayoutRoot");
    _layoutRoot->SetWidth(PageWidth);
    _mainPanel->SetName("MainPanel");
    _txtTitle->SetName("TxtTitle");
    _txtTitle->SetTextAlignment(toolkit::TextAlignment::Center);
    _txtTitle->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    _txtTitle->SetTextWrapping(toolkit::TextWrapping::Wrap);
    _txtTitle->SetMargin({0, 0, 0, 5});
    _hintsPanel->SetName("HintsPanel");
    _btnClose->SetName("BtnClose");
    _btnClose->SetText("Close");
    _btnClose->SetWidth(100);
    _btnClose->SetMargin({0, 20, 0, 0});
    _btnClose->SetHorizontalAlignment(toolkit::HorizontalAlignment::Center);
    _mainPanel->Children().Add(_txtTitle);
    _mainPanel->Children().Add(_hintsPanel);
    _mainPanel->Children().Add(_btnClose);
    _layoutRoot->Children().Add(_mainPanel);
    SetContent(_layoutRoot);

    Loaded += [this] { Current::Font::ApplyFont(Current::Font::FontType::Headline, *_txtTitle); };
    _btnClose->Click += [this](TextButton&) { CloseClick.Raise(*this); };
}

void HintPage::AddHints(std::string_view channelData) {
    _groups.clear();
    _hintsPanel->Children().Clear();
    const HintText text(channelData);
    for (const pugi::xml_node& hints : text.HintsElements()) {
        _txtTitle->SetText(HintText::Title(hints));
        for (const pugi::xml_node& topic : HintText::Descendants(hints, "topic")) {
            auto group = std::make_shared<HintGroup>();
            group->SetQuestion(HintText::Title(topic));
            AddGroup(group);
            for (const pugi::xml_node& hint : HintText::Descendants(topic, "hint"))
                group->AddHint(HintText::Content(hint));
        }
    }
}

void HintPage::AddGroup(const std::shared_ptr<HintGroup>& group) {
    // Opening one topic closes every other (the opening one is not Open, so it is left alone).
    group->HintGroupOpen += [this](HintGroup&) {
        for (const auto& each : _groups)
            each->Close();
    };
    group->InputFocus = [this] {
        if (InputFocus) InputFocus();
    };
    _hintsPanel->Children().Add(group);
    _groups.push_back(group);
}

} // namespace Morvanel::UI::Controls::Hints
