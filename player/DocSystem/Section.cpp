/*
 * Cuts a stream of markup elements into display units, taking elements from the front of a shared
 * collection until a line, prompt, topic list, page break or art block is complete. What does not
 * fit, or belongs to the next unit, goes back to the front for the next Section that processes the
 * same collection. Text format, glossary mode, content mode and a pending picture live in the
 * collection and so carry over between units. Text is measured and drawn through proxy_, while an
 * art block also owns the inner sections beside its picture, and copying, dropping and glossary
 * colouring walk down through them.
 */
#include "Section.h"

#include "Current/Settings.h"
#include "Helpers/Text.h"

#include <algorithm>

namespace Morvanel::UI::DocSystem {

using OpCode = LumoXml::OpCode;

Section::Section(LayoutServices services)
    : services_(services), proxy_(std::make_unique<SectionTextBlockProxy>(services)) {}

std::string Section::Text() const {
    return type_ == SectionType::Prompt ? text_ : proxy_->Text();
}

double Section::Height() const {
    return blockHeight_ ? *blockHeight_ : proxy_->Height();
}

std::shared_ptr<toolkit::Grid> Section::HostGridScroll() const {
    const auto copy = proxy_->ScrollCopy();
    return copy ? copy->HostGrid() : nullptr;
}

// The returned pointer hides the type of the block list: a holder can only keep the blocks alive
// and release them together.
std::shared_ptr<const void> Section::HandOverScrollCopy() {
    auto copies = std::make_shared<std::vector<std::shared_ptr<SectionTextBlock>>>();
    HandOverScrollCopies(*copies);
    return copies;
}

void Section::HandOverScrollCopies(std::vector<std::shared_ptr<SectionTextBlock>>& copies) {
    if (auto copy = proxy_->HandOverScrollCopy()) copies.push_back(std::move(copy));
    for (const auto& inner : inner_)
        inner->HandOverScrollCopies(copies);
}

std::shared_ptr<const Section::BookVisuals> Section::BookCopy() const {
    // Only a weak reference is kept, so the visuals die with their last holder and the next call
    // lays them out again; holders at the same time share one copy.
    if (auto live = bookCopy_.lock()) return live;
    std::vector<std::shared_ptr<SectionTextBlock>> copies;
    LayOutBookCopies(nullptr, copies);
    auto visuals = std::make_shared<const BookVisuals>(std::move(copies));
    bookCopy_ = visuals;
    return visuals;
}

void Section::LayOutBookCopies(const std::shared_ptr<toolkit::StackPanel>& column,
                               std::vector<std::shared_ptr<SectionTextBlock>>& copies) const {
    std::shared_ptr<toolkit::StackPanel> artColumn;
    // The own block must be pushed first, because BookVisuals takes the front block as its host.
    // The call also fills artColumn, the text column beside this section's picture, so it has to
    // run before the loop that lays the inner lines into it.
    copies.push_back(proxy_->LayOutBookCopy(column, artColumn));
    for (const auto& inner : inner_)
        inner->LayOutBookCopies(artColumn, copies);
}

void Section::DropScrollCopy() {
    proxy_->DropScrollCopy();
    for (const auto& inner : inner_)
        inner->DropScrollCopy();
}

LumoXmlElementCollection& Section::Process(LumoXmlElementCollection& collection) {
    return Process(collection, nullptr);
}

LumoXmlElementCollection& Section::Process(LumoXmlElementCollection& collection,
                                           const SectionTextBlockProxy::StackPanels* columns) {
    // A glossary run that wrapped from the line above goes on here, so the mode and ID are taken
    // over before text is added.
    proxy_->SetIsWordDefMode(collection.IsWordDefMode);
    proxy_->SetWordDefID(collection.WordDefID);
    // A reference, not a copy: a header broken over two lines keeps its headline format in the
    // second section.
    TextFormat& format = collection.TextFormat;
    contentMode_ = collection.ContentMode;

    // A picture met in the middle of an earlier line is still waiting, and this section becomes
    // its block before it reads a further element.
    if (collection.ArtRegister) {
        DoArt(collection);
        return collection;
    }

    while (!collection.Empty()) {
        LumoXmlElement element = collection.TakeFront();
        switch (element.OpCode) {
        case OpCode::Text:
            if (type_ == SectionType::Prompt) {
                text_ += element.Data;
                break;
            }
            if (element.Data.empty()) break;
            {
                collection.MaxWidth = LineWidth(collection, format, columns);
                std::string rest = proxy_->AddText(element.Data, format, collection.MaxWidth, columns);
                // A mode tag may have come since the section began, so the mode is read again once
                // text is placed.
                contentMode_ = collection.ContentMode;
                if (!rest.empty()) {
                    collection.PutBack({OpCode::Text, std::move(rest), {}});
                    return collection;
                }
            }
            break;
        case OpCode::BoldOn:
            format.SetIsBold(true);
            break;
        case OpCode::BoldOff:
            format.SetIsBold(false);
            break;
        case OpCode::ItalicOn:
            format.SetIsItalic(true);
            break;
        case OpCode::ItalicOff:
            format.SetIsItalic(false);
            break;
        case OpCode::ParagraphBegin:
            if (EndsLineFirst(element, collection)) return collection;
            NormalFormat(format);
            // The indent is put back as ordinary text ahead of the paragraph's words, so it uses
            // up line width as they do.
            if (Settings::UseIndents && format.Align == TextFormat::AlignType::Left)
                collection.PutBack({OpCode::Text, "    ", {}});
            break;
        case OpCode::TextBlockBegin:
            if (EndsLineFirst(element, collection)) return collection;
            NormalFormat(format);
            break;
        case OpCode::ParagraphEnd:
        case OpCode::TextBlockEnd:
            return collection;
        case OpCode::HeaderBegin:
            if (EndsLineFirst(element, collection)) return collection;
            HeadlineFormat(format);
            break;
        case OpCode::HeaderEnd:
            // The format is shared with the sections that follow; without this reset the text
            // after the header would be set as a headline too.
            NormalFormat(format);
            return collection;
        case OpCode::PromptBegin:
            type_ = SectionType::Prompt;
            break;
        case OpCode::PromptEnd:
            return collection;
        case OpCode::TopicList:
            type_ = SectionType::TopicList;
            text_ = element.Data;
            data_ = std::move(element);
            return collection;
        case OpCode::PageBreak:
        case OpCode::FullPageBreak:
            if (proxy_->IsEmpty()) {
                type_ = SectionType::PageBreak;
            } else {
                // The break needs a section of its own, so this line ends and the next section,
                // still empty, takes it.
                collection.PutBack({OpCode::PageBreak, {}, {}});
            }
            return collection;
        case OpCode::LineBreak:
            // A prompt is one line whose text never reaches the line proxy: the blank put back below
            // would leave it empty for ever.
            if (type_ == SectionType::Prompt) break;
            if (!proxy_->IsEmpty()) return collection;
            // The element put back last is read first: the blank fills the line, then the same
            // break ends it. Two breaks between "a" and "b" thus give three sections, the middle
            // one holding a single blank.
            collection.PutBack({OpCode::LineBreak, {}, {}});
            collection.PutBack({OpCode::Text, " ", {}});
            break;
        case OpCode::Art:
            // On a line that already holds words the picture is only registered: the line runs on
            // to its end and the next section draws the art.
            RegArt(collection, element.Data);
            if (proxy_->IsEmptyTrim()) {
                // The line holds at most white space (an indent): it moves below into the first line
                // beside the art, and this section becomes the art block.
                const std::string blank = proxy_->Text();
                if (!blank.empty()) {
                    proxy_->ClearLine();
                    collection.PutBack({OpCode::Text, blank, {}});
                }
                // Among the lines beside another picture the new one waits for that block to end: an
                // inner section's own visuals have no place in the book, so its text would be lost.
                if (!columns) DoArt(collection);
                return collection;
            }
            break;
        case OpCode::Image:
            if (proxy_->IsEmpty()) return collection;
            break;
        case OpCode::WordDefOn:
            // Set in the collection for the lines that follow and in the proxy for the rest of
            // this one.
            collection.IsWordDefMode = true;
            collection.WordDefID = element.Data;
            proxy_->SetIsWordDefMode(true);
            proxy_->SetWordDefID(element.Data);
            break;
        case OpCode::WordDefOff:
            collection.IsWordDefMode = false;
            collection.WordDefID.clear();
            proxy_->SetIsWordDefMode(false);
            proxy_->SetWordDefID({});
            break;
        case OpCode::PrologueMode:
            collection.ContentMode = DocSystem::ContentMode::Prologue;
            break;
        case OpCode::StoryMode:
            collection.ContentMode = DocSystem::ContentMode::Story;
            break;
        case OpCode::ColumnFlip:
        case OpCode::ColumnScroll:
        case OpCode::AddImagePage:
        case OpCode::SpanBegin:
        case OpCode::SpanEnd:
            break;
        }
    }
    return collection;
}

void Section::RegArt(LumoXmlElementCollection& collection, const std::string& artId) const {
    // Without an art service the size is zero, and DoArt then takes no lines beside the picture.
    const toolkit::Size size = services_.Art ? services_.Art->WidthAndHeight(artId) : toolkit::Size{};
    collection.ArtRegister = DocSystem::ArtRegister{artId, size.Width, size.Height};
}

void Section::DoArt(LumoXmlElementCollection& collection) {
    const DocSystem::ArtRegister art = *collection.ArtRegister;
    // Cleared before the loop below, which stops at a registered picture and would otherwise never
    // start. That is why art is a copy.
    collection.ArtRegister.reset();
    const double textWidth = collection.PageWidth - art.Width;

    const SectionTextBlockProxy::StackPanels columns = proxy_->AddArt(art, textWidth);
    // No text column means that the picture stands alone, and the following text is left for later
    // sections.
    if (!columns.StackPanelScroll) {
        type_ = SectionType::ArtOnly;
        blockHeight_ = art.Height;
        return;
    }

    // Lines are taken until they reach the picture's height. Beside a picture 120 high, lines of
    // 50 give 50, 100 and 150, so three are taken and the block is 150 high; a single line would
    // leave it at 120.
    double total = 0;
    while (!collection.Empty() && total < art.Height && !collection.ArtRegister) {
        auto inner = std::make_unique<Section>(services_);
        inner->Process(collection, &columns);
        if (!inner->IsEmpty()) total += inner->Height();
        inner_.push_back(std::move(inner));
    }
    blockHeight_ = std::max(total, art.Height);
}

bool Section::EndsLineFirst(LumoXmlElement& element, LumoXmlElementCollection& collection) {
    if (Helpers::Text::Trim(proxy_->Text()).empty()) {
        // At most the indent of a paragraph that got no text: the new element starts the line afresh,
        // so empty paragraphs in a row do not pile their indents up into one line wider than the page.
        if (!proxy_->IsEmpty()) proxy_->ClearLine();
        return false;
    }
    // The element is moved away here, so a caller that gets true must return without reading it.
    collection.PutBack(std::move(element));
    return true;
}

double Section::LineWidth(const LumoXmlElementCollection& collection, const TextFormat& format,
                          const SectionTextBlockProxy::StackPanels* columns) {
    // With a page 600 wide, a picture of 200 and a headline offset of 20, a header beside the
    // picture may take 380.
    const double width = columns ? columns->TextWidth : collection.PageWidth;
    return format.Format == TextFormat::Formats::Headline ? width - Settings::HeadlineOffset : width;
}

void Section::NormalFormat(TextFormat& format) {
    format.Format = TextFormat::Formats::Normal;
    format.SetIsBold(false);
    format.SetIsItalic(false);
    format.Align = TextFormat::AlignType::Left;
}

void Section::HeadlineFormat(TextFormat& format) {
    format.Format = TextFormat::Formats::Headline;
    format.SetIsBold(false);
    format.SetIsItalic(false);
    format.Align = Settings::CenterHeadline ? TextFormat::AlignType::Center : TextFormat::AlignType::Left;
}

void Section::ShowWordDefs() {
    proxy_->ShowWordDefs();
    for (const auto& inner : inner_)
        inner->ShowWordDefs();
}

void Section::HideWordDefs() {
    proxy_->HideWordDefs();
    for (const auto& inner : inner_)
        inner->HideWordDefs();
}

} // namespace Morvanel::UI::DocSystem
