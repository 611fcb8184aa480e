/*
 * Turns an art identifier into a picture on screen. SetID runs Load, which reads the table anew,
 * applies the entry's size, margin, alignment and fade setting, and builds an image, a link or,
 * once fetched, a drawing. These all go through ShowElement, which adds the new element to the
 * grid and cross-fades it with the one before. currentElement_, pastElement_ and fade_ carry that
 * state, so a running fade has to be stopped before the elements change. WidthAndHeight needs no
 * control and only measures.
 */
#include "Art.h"

#include "Current/Application.h"
#include "Current/Game.h"
#include "Helpers/Text.h"
#include "toolkit/core/Host.h"
#include "toolkit/core/HyperlinkButton.h"
#include "toolkit/core/Image.h"
#include "toolkit/core/TextBlock.h"

namespace Morvanel::UI::Controls {

namespace {

using Helpers::Text;

// The size test comes first because the subtraction is unsigned: for "a" and ".png", 1 - 4 would
// wrap round and substr would throw.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A scheme (a letter, then letters, digits, "+", "-" or "."), a colon, and something after it.
bool IsAbsoluteUrl(std::string_view url) {
    // The first colon ends the scheme, so it needs text on both sides: ":x" and "a:" both fail.
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size()) return false;
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isLetter(url[0])) return false;
    for (const char c : url.substr(1, colon - 1))
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    return true;
}

toolkit::HorizontalAlignment HorizontalOf(ArtAlign align) {
    switch (align) {
    case ArtAlign::Left:
        return toolkit::HorizontalAlignment::Left;
    case ArtAlign::Right:
        return toolkit::HorizontalAlignment::Right;
    case ArtAlign::Center:
        break;
    }
    return toolkit::HorizontalAlignment::Center;
}

// The first piece of the list that has entries, with its entries.
std::vector<ArtEntry> FirstListedEntries(const ArtTable& table, std::string_view idList) {
    // Pieces are tried in order and trimmed first: "x, y" without an entry for x looks up "y".
    // Duplicates are returned together, so that the caller can refuse them.
    for (const std::string_view piece : Text::Split(idList, ',')) {
        std::vector<ArtEntry> entries = table.EntriesWithID(Text::Trim(piece));
        if (!entries.empty()) return entries;
    }
    return {};
}

} // namespace

Art::Art() : layoutRoot_(std::make_shared<toolkit::Grid>()) {
    layoutRoot_->SetName("LayoutRoot");
    SetContent(layoutRoot_);
}

// The identifier is stored before loading, so after a failed load ID() gives the new one while the
// old picture stays. No exception of the load reaches the caller.
void Art::SetID(std::string id) {
    id_ = std::move(id);
    try {
        Load();
    } catch (...) {
        Report(std::current_exception());
    }
}

void Art::Report(std::exception_ptr error) {
    // Without a host there is no view and no handler to tell.
    if (toolkit::Host* host = toolkit::Host::TryCurrent()) host->ReportException(std::move(error));
}

void Art::Load() {
    if (id_.empty()) {
        // The fade goes first, as it works on the elements dropped below. With both pointers null,
        // the next picture appears without a fade.
        StopFade();
        layoutRoot_->Children().Clear();
        currentElement_ = nullptr;
        pastElement_ = nullptr;
        return;
    }
    // Has to stay in scope for all of Load: the entries are handles into its document. The
    // drawing's callback therefore copies the path and not the entry.
    const ArtTable table = ArtTable::Read();
    const std::vector<ArtEntry> entries = FirstListedEntries(table, id_);
    // An unknown identifier changes nothing: the picture, size and alignment stay.
    if (entries.empty()) return;
    if (entries.size() > 1) throw ArtError("Art '" + entries.front().ID() + "' occurs more than once");
    const ArtEntry& entry = entries.front();

    // An absent attribute leaves the control's present value, which may come from an earlier
    // entry.
    if (const auto width = entry.Width()) SetWidth(*width);
    if (const auto height = entry.Height()) SetHeight(*height);
    if (const auto margin = entry.Margin()) SetMargin(*margin);
    if (const auto align = entry.Align()) Align = *align;
    if (const auto fade = entry.Fade()) fadeArt_ = *fade;

    const std::string path = entry.Path();
    if (EndsWith(path, ".png") || EndsWith(path, ".jpg")) {
        ArtType = ArtTypes::PNG;
        auto image = std::make_shared<toolkit::Image>();
        image->SetSource(Current::Application::GetImageBitmap(path));
        image->SetStretch(toolkit::Stretch::Fill);
        ShowElement(std::move(image));
    } else if (EndsWith(path, ".xaml")) {
        ArtType = ArtTypes::XAML;
        Current::Application::GetImageXamlAsync(
            path, lifetime_.Guard([this, path](toolkit::ElementPtr drawing) {
                auto control = std::dynamic_pointer_cast<toolkit::UserControl>(drawing);
                if (!control) throw ArtError("The drawing " + path + " is not a user control");
                ShowElement(std::move(control));
            }));
    } else if (path.empty() && entry.IsLink()) {
        ShowLink(entry);
    }
}

void Art::ShowLink(const ArtEntry& entry) {
    const std::string url = entry.LinkUrl();
    if (!IsAbsoluteUrl(url))
        throw ArtError("Art '" + entry.ID() + "': LinkUrl '" + url + "' is not absolute");
    auto link = std::make_shared<toolkit::HyperlinkButton>();
    link->SetCaption(entry.LinkText());
    link->SetNavigateUri(url);
    // The entry's alignment goes to the caption inside the link. Align is then set to Center, so
    // whoever reads it after SetID gets Center for a link whatever the entry says.
    link->CaptionBlock()->SetHorizontalAlignment(HorizontalOf(Align));
    // While the reader aims at the link the command line must not take the focus away.
    link->MouseEnter += [](toolkit::MouseEventArgs&) { Current::Game::IsInputFocusActive = false; };
    link->MouseLeave += [](toolkit::MouseEventArgs&) { Current::Game::IsInputFocusActive = true; };
    Align = ArtAlign::Center;
    ShowElement(std::move(link));
}

void Art::StopFade() {
    if (!fade_) return;
    // Stopping puts the opacities back to where they were before the fade; the incoming picture
    // keeps where it has got to.
    const double opacity = currentElement_ ? currentElement_->Opacity() : 1;
    // Stopping changes the opacity, hence the value saved above and written back below.
    fade_->Stop();
    fade_.Reset();
    if (currentElement_) currentElement_->SetOpacity(opacity);
}

void Art::ShowElement(toolkit::ElementPtr element) {
    // An unfinished fade ends here: the picture it was fading out goes at once.
    StopFade();
    // Normally the completion handler removes the outgoing picture; for a fade cut short it has to
    // happen here, before pastElement_ is overwritten.
    if (pastElement_ && pastElement_ != currentElement_) layoutRoot_->Children().Remove(*pastElement_);
    pastElement_ = currentElement_;
    currentElement_ = element;
    layoutRoot_->Children().Add(element);

    if (!fadeArt_) {
        if (pastElement_ && pastElement_ != element) layoutRoot_->Children().Remove(*pastElement_);
        pastElement_ = nullptr;
        element->SetOpacity(1);
        return;
    }
    // The first picture has nothing to fade from and shows at once.
    if (!pastElement_ || pastElement_ == element) {
        element->SetOpacity(1);
        return;
    }

    element->SetOpacity(0);
    auto fade = toolkit::Owned<toolkit::Storyboard>::Make();
    // Builds one animation from a getter and a setter. They hold the element weakly, so the
    // storyboard does not keep a removed picture alive; a target that is gone reads as 0 and
    // ignores writes.
    auto opacityOf = [](std::weak_ptr<toolkit::Element> target, double to) {
        return toolkit::DoubleAnimation{[target] {
                                            const auto e = target.lock();
                                            return e ? e->Opacity() : 0.0;
                                        },
                                        [target](double v) {
                                            if (const auto e = target.lock()) e->SetOpacity(v);
                                        },
                                        {{FadeMs, to}}};
    };
    // The outgoing picture fades from where it is: fully shown, unless its own fade-in was cut short.
    fade->Add(opacityOf(pastElement_, 0));
    // Example: a fade-in cut short at 0.4 leaves its picture at 0.4; that picture now goes from
    // 0.4 to 0 while the new one goes from 0 to 1.
    fade->Add(opacityOf(element, 1));
    fade->Completed += [this, past = std::weak_ptr<toolkit::Element>(pastElement_)] {
        const auto element = past.lock();
        fade_.Reset();
        // The picture now on show must not be removed, even if it is also the one that was fading
        // out.
        if (!element || element == currentElement_) return;
        layoutRoot_->Children().Remove(*element);
        if (pastElement_ == element) pastElement_ = nullptr;
    };
    // Stored before it begins, so that StopFade and the completion handler find the running
    // storyboard in fade_.
    fade_ = std::move(fade);
    fade_->Begin();
}

toolkit::Size Art::WidthAndHeight(std::string_view artId) {
    const ArtTable table = ArtTable::Read();
    const std::vector<ArtEntry> entries = table.EntriesWithID(artId);
    if (entries.size() != 1) return {};
    const ArtEntry& entry = entries.front();
    // A missing width or height counts as 0. Width 200 and height 100 with margin 10,5,10,5 give
    // 220 x 110.
    toolkit::Size size{entry.Width().value_or(0), entry.Height().value_or(0)};
    if (const auto margin = entry.Margin()) {
        size.Width += margin->Left + margin->Right;
        size.Height += margin->Top + margin->Bottom;
    }
    return size;
}

} // namespace Morvanel::UI::Controls
