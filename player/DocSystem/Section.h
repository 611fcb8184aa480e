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
// exist twice: HostGrid for the history pages, HostGridScroll for the story scroller.
class Section {
public:
    explicit Section(LayoutServices services = {});

    // Consumes elements from the front of the collection until the unit is complete; returns it.
    LumoXmlElementCollection& Process(LumoXmlElementCollection& collection);
    // The same for a line beside art, whose text blocks go into the given text columns.
    LumoXmlElementCollection& Process(LumoXmlElementCollection& collection,
                                      const SectionTextBlockProxy::StackPanels* columns);

    SectionType Type() const { return _type; }
    DocSystem::ContentMode ContentMode() const { return _contentMode; }
    // The prompt text of a prompt section; the line's text otherwise.
    std::string Text() const;
    // The topic list of a topic-list section.
    const std::optional<LumoXmlElementTopicList>& Data() const { return _data; }
    double Height() const;
    bool IsEmpty() const { return _proxy->IsEmpty(); }

    const std::shared_ptr<toolkit::Grid>& HostGrid() const { return _proxy->BookCopy().HostGrid(); }
    const std::shared_ptr<toolkit::Grid>& HostGridScroll() const { return _proxy->ScrollCopy().HostGrid(); }
    const SectionTextBlockProxy& Proxy() const { return *_proxy; }

    void ShowWordDefs();
    void HideWordDefs();

private:
    void DoArt(LumoXmlElementCollection& collection);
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

    LayoutServices _services;
    std::unique_ptr<SectionTextBlockProxy> _proxy;
    SectionType _type = SectionType::Content;
    DocSystem::ContentMode _contentMode = DocSystem::ContentMode::None;
    std::string _text;
    std::optional<LumoXmlElementTopicList> _data;
    std::optional<double> _blockHeight; // art blocks
    // The lines beside an art block: not in the document's list, but coloured with their block.
    std::vector<std::unique_ptr<Section>> _inner;
};

using SectionCollection = std::vector<std::shared_ptr<Section>>;

} // namespace Morvanel::UI::DocSystem
