#include "note_content.h"

#include "item_values.h"
#include "kept_script.h"
#include "project_files.h"
#include "raw_form_body.h"
#include "rich_text.h"

#include <algorithm>
#include <string_view>

namespace dxl::detail {

namespace admin = notes::admin;

namespace {

// Maps a design element's tag to its note kind, to the item that holds its script text, and to the
// event attribute a newly written <code> gets.
struct DesignTag {
    std::string_view tag;
    admin::NoteKind kind;
    const char *scriptItem;  // null: a form or subform, whose body is $Body
    const char *codeEvent;
};

// Each tag and each kind appears once, so the lookups by tag and by kind each have at most one
// answer.
constexpr DesignTag kDesignTags[] = {
    {"form", admin::NoteKind::Form, nullptr, nullptr},
    {"subform", admin::NoteKind::Subform, nullptr, nullptr},
    {"agent", admin::NoteKind::Agent, "$LotusScript", "action"},
    {"scriptlibrary", admin::NoteKind::ScriptLibrary, "$ScriptLib", "library"},
    {"databasescript", admin::NoteKind::DatabaseScript, "$DbScript", "postopen"},
};

struct NoteClassName {
    std::string_view name;
    uint16_t noteClass;
};

// The class names a <note class='...'> may carry: ReadNoteElement reads nothing for any other
// class, and NewElement writes no element for a note of another class.
constexpr NoteClassName kNoteClasses[] = {
    {"document", NOTE_CLASS_DOCUMENT},
    {"form", NOTE_CLASS_FORM},
    {"filter", NOTE_CLASS_FILTER},
};

// Null for a tag not in the table, which ReadContent then treats as a possible raw note.
const DesignTag *DesignTagOf(std::string_view tag)
{
    for (const DesignTag &design : kDesignTags) {
        if (design.tag == tag) return &design;
    }
    return nullptr;
}

// Null for kinds without a design tag, such as Document; NewElement then writes a <note> for them.
const DesignTag *DesignTagOf(admin::NoteKind kind)
{
    for (const DesignTag &design : kDesignTags) {
        if (design.kind == kind) return &design;
    }
    return nullptr;
}

// Returns the first match only, so a later item of the same name is not seen.
const admin::Item *FindItem(const std::vector<admin::Item> &items, std::string_view name)
{
    for (const admin::Item &item : items) {
        if (SameItemName(item.name, name)) return &item;
    }
    return nullptr;
}

// Items the store makes itself: AddItem never adds them, ComparableItems leaves them out, and
// NewElement writes none of them into a new design element.
bool StoreOwned(admin::NoteKind kind, std::string_view name)
{
    // The database script's compile result is the Notes client's, made anew from the text on
    // each compile: an export writes the script, not what a compile here made of it.
    return SameItemName(name, "$Flags") || SameItemName(name, kSourceItem) ||
           SameItemName(name, kFileItem) ||
           (kind == admin::NoteKind::DatabaseScript &&
            (SameItemName(name, "$TITLE") || SameItemName(name, "$LSCompiled") ||
             SameItemName(name, "$LSCompileError")));
}

// Drops store-owned items, then removes any item of the same name before appending, so the last
// one added wins and moves to the end of content.items.
void AddItem(NoteContent &content, admin::Item item)
{
    if (StoreOwned(content.kind, item.name)) return;
    std::erase_if(content.items, [&](const admin::Item &existing) {
        return SameItemName(existing.name, item.name);
    });
    content.items.push_back(std::move(item));
}

// Takes only <item> children; an item ReadItem cannot read is dropped silently.
void AddItemElements(NoteContent &content, const XmlNode &element)
{
    for (const XmlNode &child : element.children) {
        if (child.isText || child.name != "item") continue;
        if (std::optional<admin::Item> item = ReadItem(child)) AddItem(content, std::move(*item));
    }
}

// The <lotusscript> of the element's only <code> that holds one.
const XmlNode *ScriptElement(const XmlNode &element)
{
    const XmlNode *script = nullptr;
    for (const XmlNode &child : element.children) {
        if (child.isText || child.name != "code") continue;
        const XmlNode *lotusScript = child.Child("lotusscript");
        if (!lotusScript) continue;
        // A second <code> holding script makes the answer null, just as having none does.
        if (script) return nullptr;
        script = lotusScript;
    }
    return script;
}

// Decodes the name attribute and returns the decoded name; a missing name, a name that decodes to
// empty, or a raw name holding '|', a tab, CR or LF throws Error.
std::string DesignName(const XmlNode &element, const std::string &file)
{
    const std::string *name = element.Attribute("name");
    const std::string trimmed = name ? admin::DecodeTitle(*name).name : std::string();
    if (trimmed.empty()) throw Error(file, element.line, "<" + element.name + "> has no name");
    // name is non-null here, because a null name gives an empty trimmed name, which has already
    // thrown.
    if (name->find_first_of("|\t\r\n") != std::string::npos)
        throw Error(file, element.line,
                    "the name of <" + element.name + "> holds a '|', a tab or a line break");
    return trimmed;
}

// Builds $TITLE as a summary item from the name and the alias attribute; the leading '|' makes
// DecodeTitle take every part of the alias attribute as an alias rather than reading the first
// part as a name.
admin::Item TitleItem(const XmlNode &element, const std::string &file)
{
    admin::DesignTitle title{DesignName(element, file), {}};
    if (const std::string *alias = element.Attribute("alias"))
        title.aliases = admin::DecodeTitle("|" + *alias).aliases;
    return admin::Item::Text("$TITLE", admin::EncodeTitle(title), admin::ItemFlagSummary);
}

// The order matters: kind, class and flags come first, then $TITLE, then the element's <item>s,
// then the body or script. Because AddItem replaces by name, the body or script read from its own
// element wins over an <item> of the same name.
std::optional<NoteContent> ReadDesignElement(const XmlNode &element, const DesignTag &design,
                                             const std::string &file)
{
    NoteContent content;
    content.kind = design.kind;
    content.shape = Shape::DesignElement;
    content.noteClass = admin::NoteClassOf(design.kind);
    content.flags = admin::DesignFlagsOf(design.kind);
    const XmlNode *script = ScriptElement(element);
    // A database script's $TITLE is store-owned, so AddItem would drop it anyway.
    if (design.kind != admin::NoteKind::DatabaseScript) AddItem(content, TitleItem(element, file));
    AddItemElements(content, element);
    // For forms and subforms, $Body comes from <body><richtext>, and nothing is added when either
    // element is missing.
    if (!design.scriptItem) {
        const XmlNode *body = element.Child("body");
        if (const XmlNode *richText = body ? body->Child("richtext") : nullptr)
            AddItem(content, admin::Item::RichText("$Body", ReadRichText(*richText)));
    } else if (design.kind == admin::NoteKind::DatabaseScript && HoldsEventScripts(element)) {
        AddItem(content, admin::Item::Text(design.scriptItem, JoinedEventScripts(element, file)));
    } else if (script) {
        AddItem(content, admin::Item::Text(design.scriptItem, script->OwnText()));
    }
    return content;
}

std::optional<uint16_t> NoteClassNamed(std::string_view name)
{
    for (const NoteClassName &entry : kNoteClasses) {
        if (entry.name == name) return entry.noteClass;
    }
    return std::nullopt;
}

// The script of a raw database-script note, as the store holds it: the text of its $DBScript
// item without the break that only ends the item, or an empty text where it has none (the
// store holds one for every database script; the export writes none back for it).
admin::Item RawScript(const XmlNode &element, const std::string &file)
{
    for (const XmlNode &child : element.children) {
        if (child.isText || child.name != "item") continue;
        const std::string *name = child.Attribute("name");
        if (!name || !SameItemName(*name, "$DbScript")) continue;
        std::optional<admin::Item> item = ReadItem(child);
        // Kept only, it could not go back with the script patched.
        if (!item ||
            (item->type != admin::ItemType::Text && item->type != admin::ItemType::TextList))
            throw Error(file, child.line, "the database script's $DBScript item holds no text");
        // Only a single-text item is read again through RawScriptText, to drop the break that ends
        // the item; a text list keeps what ReadItem gave.
        if (const XmlNode *text = child.Child("text"); text && item->type == admin::ItemType::Text)
            item->texts = {RawScriptText(*text)};
        return std::move(*item);
    }
    return admin::Item::Text("$DBScript", std::string());
}

std::optional<NoteContent> ReadNoteElement(const XmlNode &element, const std::string &file)
{
    NoteContent content;
    content.shape = element.name == "document" ? Shape::Document : Shape::Note;
    if (content.shape == Shape::Document) {
        content.noteClass = NOTE_CLASS_DOCUMENT;
    } else {
        const std::string *className = element.Attribute("class");
        const std::optional<uint16_t> noteClass =
            className ? NoteClassNamed(*className) : std::nullopt;
        if (!noteClass) return std::nullopt;
        content.noteClass = *noteClass;
    }
    std::vector<admin::Item> items;
    for (const XmlNode &child : element.children) {
        if (child.isText || child.name != "item") continue;
        if (std::optional<admin::Item> item = ReadItem(child)) items.push_back(std::move(*item));
    }
    const admin::Item *flags = FindItem(items, "$Flags");
    // An absent or empty $Flags item gives empty flags.
    content.flags = flags && !flags->texts.empty() ? flags->texts.front() : std::string();
    content.kind = admin::KindOf(content.noteClass, content.flags);
    if (content.noteClass == NOTE_CLASS_FILTER && FindItem(items, "$DBScript")) {
        content.kind = admin::NoteKind::DatabaseScript;
        content.flags = admin::DesignFlagsOf(content.kind);
    }
    // A kind the store does not model yields nothing, so the element stays unread.
    if (content.kind == admin::NoteKind::Other) return std::nullopt;
    const admin::Item *title = FindItem(items, "$TITLE");
    if (content.kind != admin::NoteKind::Document &&
        content.kind != admin::NoteKind::DatabaseScript &&
        (!title || title->texts.empty() || admin::DecodeTitle(title->texts.front()).name.empty()))
        throw Error(file, element.line, "a design note without a $TITLE item naming it");
    // Items go through AddItem only after the kind is known, so the items store-owned for this
    // kind are dropped and a repeated name keeps its last copy.
    for (admin::Item &item : items)
        AddItem(content, std::move(item));
    // RawScript's item replaces any $DBScript added above with its trailing break removed, or adds
    // an empty script when the note has none.
    if (content.kind == admin::NoteKind::DatabaseScript) AddItem(content, RawScript(element, file));
    // A form body kept as Notes' own records is modelled from them; the records stay in the
    // kept text.
    if (content.kind == admin::NoteKind::Form || content.kind == admin::NoteKind::Subform) {
        if (std::optional<admin::Item> body = ReadRawBody(element, file))
            AddItem(content, std::move(*body));
    }
    return content;
}

// Where a new item goes: after the last <item>, else before the body or code, else last.
std::size_t NewItemPosition(const XmlNode &element)
{
    std::optional<std::size_t> position;
    for (std::size_t i = 0; i < element.children.size(); ++i) {
        const XmlNode &child = element.children[i];
        if (child.isText) continue;
        // Each <item> moves the position past itself, so the last one decides; <body> or <code>
        // counts only while no item has been seen. For children item, body, the position is 1,
        // between them.
        if (child.name == "item") position = i + 1;
        if (!position && (child.name == "body" || child.name == "code")) position = i;
    }
    return position.value_or(element.children.size());
}

// Returns the first <item> child whose name attribute matches, or null when there is none.
XmlNode *ItemElement(XmlNode &element, std::string_view name)
{
    for (XmlNode &child : element.children) {
        if (child.isText || child.name != "item") continue;
        const std::string *itemName = child.Attribute("name");
        if (itemName && SameItemName(*itemName, name)) return &child;
    }
    return nullptr;
}

// Rich text that only grew at its end keeps what it had, unmodelled elements included.
void PatchRichText(XmlNode &richText, const admin::Item *before, const admin::Item &after)
{
    // grew holds when after starts with every element before had. For example, with 3 elements
    // before and 5 after whose first 3 are equal, the 3 kept nodes stay and only the last 2 are
    // written. Otherwise every child is cleared and all of after is written anew.
    const bool grew =
        before && before->type == admin::ItemType::RichText &&
        after.richText.size() >= before->richText.size() &&
        std::equal(before->richText.begin(), before->richText.end(), after.richText.begin());
    if (!grew) richText.children.clear();
    const std::size_t kept = grew ? before->richText.size() : 0;
    const std::vector<admin::RichTextElement> added(
        after.richText.begin() + static_cast<std::ptrdiff_t>(kept), after.richText.end());
    for (XmlNode &node : WriteRichText(added))
        richText.children.push_back(std::move(node));
}

// Brings the named <item> in line with after. A null after removes the element, a rich-text item
// patches its <richtext> in place, any other existing item is rewritten, and a new item is
// inserted at NewItemPosition.
void PatchItemElement(XmlNode &element, const admin::Item *before, const admin::Item *after,
                      std::string_view name)
{
    XmlNode *existing = ItemElement(element, name);
    if (!after) {
        if (existing)
            element.children.erase(element.children.begin() + (existing - element.children.data()));
        return;
    }
    XmlNode *richText = existing ? existing->Child("richtext") : nullptr;
    if (richText && after->type == admin::ItemType::RichText) {
        PatchRichText(*richText, before, *after);
    } else if (existing) {
        RewriteItem(*existing, *after);
    } else {
        const std::size_t position = NewItemPosition(element);
        element.children.insert(element.children.begin() + static_cast<std::ptrdiff_t>(position),
                                WriteItem(*after));
    }
}

// Sets name from the decoded title and alias from its aliases joined by '|'; a title without
// aliases removes the alias attribute.
void SetTitleAttributes(XmlNode &element, const std::string &titleText)
{
    const admin::DesignTitle title = admin::DecodeTitle(titleText);
    element.SetAttribute("name", title.name);
    std::string aliases;
    for (const std::string &alias : title.aliases)
        aliases += (aliases.empty() ? "" : "|") + alias;
    if (aliases.empty())
        element.RemoveAttribute("alias");
    else
        element.SetAttribute("alias", aliases);
}

// Builds a <code event=...> that holds the script as one CDATA text inside <lotusscript>.
XmlNode CodeElement(const char *event, const std::string &script)
{
    XmlNode lotusScript = XmlNode::Element("lotusscript");
    XmlNode text = XmlNode::Text(script);
    text.cdata = true;
    lotusScript.children.push_back(std::move(text));
    XmlNode code = XmlNode::Element("code", {{"event", event}});
    code.children.push_back(std::move(lotusScript));
    return code;
}

// Routes one changed item to the part of a design element that shows it: $TITLE to the name and
// alias attributes, $Body to <body><richtext>, the script item to its <code>, and anything else to
// an <item>.
void PatchDesignItem(XmlNode &element, const DesignTag &design, const admin::Item *before,
                     const admin::Item *after, std::string_view name)
{
    if (SameItemName(name, "$TITLE")) {
        // A removed or empty $TITLE leaves the attributes as they were.
        if (after && !after->texts.empty()) SetTitleAttributes(element, after->texts.front());
        return;
    }
    if (!design.scriptItem && SameItemName(name, "$Body")) {
        XmlNode *body = element.Child("body");
        if (!after) {
            if (body)
                element.children.erase(element.children.begin() + (body - element.children.data()));
            return;
        }
        if (!body) {
            // A missing <body> is appended as the last child.
            element.children.push_back(XmlNode::Element("body"));
            body = &element.children.back();
        }
        if (!body->Child("richtext")) body->children.push_back(XmlNode::Element("richtext"));
        PatchRichText(*body->Child("richtext"), before, *after);
        return;
    }
    if (design.scriptItem && SameItemName(name, design.scriptItem)) {
        // A script kept per event is patched in its kept text (kept_script.h), event by event.
        if (HoldsEventScripts(element)) return;
        // The <code> to change is the one whose <lotusscript> is the single script ScriptElement
        // found; with zero or several such scripts, script is null, and the new text goes into a
        // newly appended <code>.
        const XmlNode *script = ScriptElement(element);
        auto code = std::find_if(element.children.begin(), element.children.end(),
                                 [&](const XmlNode &child) {
                                     return !child.isText && child.name == "code" &&
                                            child.Child("lotusscript") == script;
                                 });
        if (!after) {
            if (script && code != element.children.end()) element.children.erase(code);
            return;
        }
        // Only the item's first text is written.
        const std::string text = after->texts.empty() ? std::string() : after->texts.front();
        if (script && code != element.children.end()) {
            XmlNode *lotusScript = code->Child("lotusscript");
            XmlNode textNode = XmlNode::Text(text);
            textNode.cdata = true;
            // Clearing the children drops whatever else <lotusscript> held, leaving one CDATA
            // text.
            lotusScript->children.clear();
            lotusScript->children.push_back(std::move(textNode));
        } else {
            element.children.push_back(CodeElement(design.codeEvent, text));
        }
        return;
    }
    PatchItemElement(element, before, after, name);
}

}  // namespace

const admin::Item *NoteContent::Find(const std::string &name) const
{
    return FindItem(items, name);
}

// Two items are the same when their names match and their type, flags and every value list are
// identical.
bool SameItem(const admin::Item &first, const admin::Item &second)
{
    return SameItemName(first.name, second.name) && first.type == second.type &&
           first.flags == second.flags && first.texts == second.texts &&
           first.numbers == second.numbers && first.times == second.times &&
           first.richText == second.richText;
}

std::optional<NoteContent> ReadContent(const XmlNode &element, const std::string &file)
{
    if (const DesignTag *design = DesignTagOf(element.name))
        return ReadDesignElement(element, *design, file);
    if (element.name == "note" || element.name == "document") return ReadNoteElement(element, file);
    return std::nullopt;
}

// Returns copies of the items without the store-owned ones, for comparing notes and for writing
// them.
std::vector<admin::Item> ComparableItems(admin::NoteKind kind,
                                         const std::vector<admin::Item> &items)
{
    std::vector<admin::Item> comparable;
    for (const admin::Item &item : items) {
        if (!StoreOwned(kind, item.name)) comparable.push_back(item);
    }
    return comparable;
}

// Works in two passes. First, each stored item that is gone or differs is patched from before to
// after. Then each current item with no stored item of its name is added. Items equal in both are
// never touched, so their kept XML stays as read.
void PatchElement(XmlNode &element, const NoteContent &stored,
                  const std::vector<admin::Item> &current)
{
    const DesignTag *design =
        stored.shape == Shape::DesignElement ? DesignTagOf(element.name) : nullptr;
    const auto patch = [&](const admin::Item *before, const admin::Item *after,
                           const std::string &name) {
        if (design)
            PatchDesignItem(element, *design, before, after, name);
        else
            PatchItemElement(element, before, after, name);
    };
    for (const admin::Item &before : stored.items) {
        const admin::Item *after = FindItem(current, before.name);
        if (!after || !SameItem(before, *after)) patch(&before, after, before.name);
    }
    for (const admin::Item &after : current) {
        if (!stored.Find(after.name)) patch(nullptr, &after, after.name);
    }
}

// Returns a copy without the <code> holding the library's single script and without any $ScriptLib
// <item>; when there are zero or several script <code>s, every <code> stays.
XmlNode WithoutLibraryScript(XmlNode element)
{
    const XmlNode *script = ScriptElement(element);
    std::erase_if(element.children, [&](const XmlNode &child) {
        if (child.isText) return false;
        if (child.name == "code") return script && child.Child("lotusscript") == script;
        const std::string *name = child.name == "item" ? child.Attribute("name") : nullptr;
        return name && SameItemName(*name, "$ScriptLib");
    });
    return element;
}

// Builds an element for a note that has no kept text. Design kinds other than the database script
// get their tag, title attributes and comparable items other than the title, body and script,
// followed by a <body> and a <code>. Every other note, the database script included, becomes a
// <note class=...> with every item except the source item.
std::optional<XmlNode> NewElement(const admin::NoteSummary &summary,
                                  const std::vector<admin::Item> &items)
{
    const admin::NoteKind kind = admin::KindOf(summary.noteClass, summary.flags);
    const DesignTag *design = DesignTagOf(kind);
    if (design && kind != admin::NoteKind::DatabaseScript) {
        XmlNode element = XmlNode::Element(std::string(design->tag));
        SetTitleAttributes(element, summary.title);
        for (const admin::Item &item : ComparableItems(kind, items)) {
            if (SameItemName(item.name, "$TITLE")) continue;
            if (!design->scriptItem && SameItemName(item.name, "$Body")) continue;
            if (design->scriptItem && SameItemName(item.name, design->scriptItem)) continue;
            element.children.push_back(WriteItem(item));
        }
        if (const admin::Item *body = FindItem(items, "$Body"); body && !design->scriptItem) {
            XmlNode richText = XmlNode::Element("richtext");
            richText.children = WriteRichText(body->richText);
            XmlNode bodyElement = XmlNode::Element("body");
            bodyElement.children.push_back(std::move(richText));
            element.children.push_back(std::move(bodyElement));
        }
        const admin::Item *script =
            design->scriptItem ? FindItem(items, design->scriptItem) : nullptr;
        // A missing or empty script writes no <code>.
        if (script && !script->texts.empty())
            element.children.push_back(CodeElement(design->codeEvent, script->texts.front()));
        return element;
    }
    const auto className = std::find_if(
        std::begin(kNoteClasses), std::end(kNoteClasses),
        [&](const NoteClassName &entry) { return entry.noteClass == summary.noteClass; });
    if (className == std::end(kNoteClasses)) return std::nullopt;
    XmlNode element = XmlNode::Element("note", {{"class", std::string(className->name)}});
    for (const admin::Item &item : items) {
        if (SameItemName(item.name, kSourceItem)) continue;
        // Only a $DbScript with at most one text is written in Domino's raw line-by-line shape;
        // one with more texts goes out as an ordinary item.
        const bool script = kind == admin::NoteKind::DatabaseScript &&
                            SameItemName(item.name, "$DbScript") && item.texts.size() <= 1;
        element.children.push_back(
            script ? RawScriptItem(item.texts.empty() ? std::string() : item.texts.front())
                   : WriteItem(item));
    }
    return element;
}

}  // namespace dxl::detail
