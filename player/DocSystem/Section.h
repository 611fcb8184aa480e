#pragma once

#include "ContentMode.h"
#include "LumoXmlElementCollection.h"
#include "SectionTextBlockProxy.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Morvanel::UI::DocSystem {

enum class SectionType : std::int32_t { Content = 0, PageBreak = 1, Prompt = 2, TopicList = 3, ArtOnly = 4 };

// One laid-out unit of the story document: a line of text, a headline, a prompt, a topic list, a
// page break, or an art block (a picture alone, or with the following lines beside it). Its visuals
// exist twice: HostGridScroll for the story scroller, laid out at once, which the story page takes over
// when it shows the section and which is dropped when it never does; and the book-page copy for the
// history pages, laid out again from the section's record whenever a page shows it.
class Section {
public:
    // The section's book-page visuals with those of the lines beside its art, alive while held.
    class BookVisuals {
    public:
        explicit BookVisuals(std::vector<std::shared_ptr<SectionTextBlock>> blocks)
            : blocks_(std::move(blocks)) {}
        const std::shared_ptr<toolkit::Grid>& HostGrid() const { return blocks_.front()->HostGrid(); }
        const SectionTextBlock& Block() const { return *blocks_.front(); }
        // The section's own block first, then the lines beside its art in order.
        const std::vector<std::shared_ptr<SectionTextBlock>>& Blocks() const { return blocks_; }

    private:
        std::vector<std::shared_ptr<SectionTextBlock>> blocks_;
    };

    explicit Section(LayoutServices services = {});

    // Consumes elements from the front of the collection until the unit is complete; returns it.
    LumoXmlElementCollection& Process(LumoXmlElementCollection& collection);
    // The same for a line beside art, whose text blocks go into the given text columns.
    LumoXmlElementCollection& Process(LumoXmlElementCollection& collection,
                                      const SectionTextBlockProxy::StackPanels* columns);

    SectionType Type() const { return type_; }
    DocSystem::ContentMode ContentMode() const { return contentMode_; }
    // The prompt text of a prompt section; the line's text otherwise.
    std::string Text() const;
    // The topic list of a topic-list section.
    const std::optional<LumoXmlElementTopicList>& Data() const { return data_; }
    double Height() const;
    bool IsEmpty() const { return proxy_->IsEmpty(); }

    // The book-page visuals: those alive while a holder keeps them, else laid out anew. The history
    // pages hold them only while a page shows the section.
    std::shared_ptr<const BookVisuals> BookCopy() const;
    // None once the scroller copy is gone.
    std::shared_ptr<toolkit::Grid> HostGridScroll() const;
    const SectionTextBlockProxy& Proxy() const { return *proxy_; }
    // The scroller copies of the section and of the lines beside its art, for the story page to keep
    // while it shows them.
    std::shared_ptr<const void> HandOverScrollCopy();
    void DropScrollCopy();

    void ShowWordDefs();
    void HideWordDefs();

private:
    void DoArt(LumoXmlElementCollection& collection);
    void HandOverScrollCopies(std::vector<std::shared_ptr<SectionTextBlock>>& copies);
    void LayOutBookCopies(const std::shared_ptr<toolkit::StackPanel>& column,
                          std::vector<std::shared_ptr<SectionTextBlock>>& copies) const;
    void RegArt(LumoXmlElementCollection& collection, const std::string& artId) const;
    // A paragraph, text block or header starts on a line of its own: its font role is the whole
    // line's, and words already measured in another font would overflow the line and leave their
    // glossary hot spots off the drawn words. True when the line holds text and the element went back.
    bool EndsLineFirst(LumoXmlElement& element, LumoXmlElementCollection& collection);
    // The width a line may take now, from the section's own state alone (never by steps, which
    // would carry from batch to batch): the page's, or the text column's beside a picture, less the
    // headline offset in a header.
    static double LineWidth(const LumoXmlElementCollection& collection, const TextFormat& format,
                            const SectionTextBlockProxy::StackPanels* columns);
    static void NormalFormat(TextFormat& format);
    static void HeadlineFormat(TextFormat& format);

    LayoutServices services_;
    std::unique_ptr<SectionTextBlockProxy> proxy_;
    SectionType type_ = SectionType::Content;
    DocSystem::ContentMode contentMode_ = DocSystem::ContentMode::None;
    std::string text_;
    std::optional<LumoXmlElementTopicList> data_;
    std::optional<double> blockHeight_; // art blocks
    // The lines beside an art block: not in the document's list, but coloured with their block.
    std::vector<std::unique_ptr<Section>> inner_;
    mutable std::weak_ptr<const BookVisuals> bookCopy_; // while a holder keeps it
};

using SectionCollection = std::vector<std::shared_ptr<Section>>;

} // namespace Morvanel::UI::DocSystem
