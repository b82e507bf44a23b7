/*
 * Decides which note each DXL element stands for and refuses an import that names one note twice.
 * IdentityOf takes the UNID from the element's noteinfo and a name key. For modelled content the
 * key is its kind and folded title; for a kept element it is KeptNameKey's key, built from its tag
 * or a raw note's class, kind letters and $TITLE. KeptDesignOf maps a kept element to the tag it
 * is filed under. RefuseRepeatedNotes then compares the identities of all elements in the order
 * given.
 */
#include "note_identity.h"

#include "item_values.h"
#include "kept_notes.h"

#include "win/case_folding.h"

#include <array>
#include <map>
#include <string_view>

namespace dxl::detail {

namespace admin = notes::admin;

namespace {

// Elements a database holds once: they are the same note again whatever their names say.
constexpr std::array<std::string_view, 7> kSingletonTags = {
    "database",          "databaseinfo",     "acl", "launchsettings", "fulltextsettings",
    "helpaboutdocument", "helpusingdocument"};
// Raw notes of classes a database holds once (the icon, the ACL, the help documents ...).
constexpr std::array<std::string_view, 6> kSingletonClasses = {"icon", "acl",       "info",
                                                               "help", "helpindex", "replformula"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N> &names, std::string_view name)
{
    for (const std::string_view candidate : names) {
        if (candidate == name) return true;
    }
    return false;
}

// The first <text> of a raw note's item of that name.
std::string RawItemText(const XmlNode &element, std::string_view itemName)
{
    // The first item of that name that holds a <text>, or a <textlist> with one, gives the text;
    // an item of that name holding neither is passed over. An empty result means no name to
    // callers.
    for (const XmlNode &child : element.children) {
        if (child.isText || child.name != "item") continue;
        const std::string *name = child.Attribute("name");
        if (!name || !SameItemName(*name, itemName)) continue;
        for (const XmlNode &value : child.children) {
            if (!value.isText && value.name == "text") return TextWithBreaks(value);
            if (!value.isText && value.name == "textlist") {
                if (const XmlNode *first = value.Child("text")) return TextWithBreaks(*first);
            }
        }
    }
    return std::string();
}

// The letters of $Flags that tell kinds of one class apart (a page from a form ...).
std::string KindLetters(const std::string &flags)
{
    // Each telling letter of $Flags is kept once, in order of first appearance. Notes that differ
    // only in other letters share a key, while kinds of one class marked by different letters do
    // not.
    const std::string telling = std::string(admin::DesignFlagsNotFormOrSubform) +
                                admin::DesignFlagsNotAgent + admin::DesignFlagSubform +
                                admin::DesignFlagScriptLibrary + admin::DesignFlagDatabaseScript;
    std::string letters;
    for (const char c : flags) {
        if (telling.find(c) != std::string::npos && letters.find(c) == std::string::npos)
            letters += c;
    }
    return letters;
}

std::string Folded(const std::string &name) { return win::text::FoldCase(name); }

}  // namespace

// A singleton class or tag gives a key with no name, so two of them collide unless both carry
// UNIDs. Otherwise the key joins the tag (or "note", the class and the kind letters) with the
// folded name: <form name='Order'> gives "form " followed by the folded "Order".
std::string KeptNameKey(const XmlNode &element)
{
    if (element.name == "note") {
        const std::string *noteClass = element.Attribute("class");
        const std::string className = noteClass ? *noteClass : std::string();
        if (OneOf(kSingletonClasses, className)) return "note " + className;
        const std::string name = admin::DecodeTitle(RawItemText(element, "$TITLE")).name;
        // An unnamed note gets an empty key and is told apart by its UNID only.
        if (name.empty()) return std::string();
        return "note " + className + " " + KindLetters(RawItemText(element, "$Flags")) + " " +
               Folded(name);
    }
    if (OneOf(kSingletonTags, element.name)) return element.name;
    const std::string *name = element.Attribute("name");
    const std::string trimmed = name ? admin::DecodeTitle(*name).name : std::string();
    return trimmed.empty() ? std::string() : element.name + " " + Folded(trimmed);
}

namespace {

// Raw notes of one class that are different elements by a letter of their $Flags.
struct RawDesignType {
    std::string_view noteClass;
    char flag;  // 0: any note of the class no other row takes
    std::string_view tag;
};

// The first row whose class matches and whose letter is in $Flags wins, so a catch-all row with
// flag 0 must follow the lettered rows of its class: a view note with 'F' is a folder. A form note
// with neither 'W' nor '#' falls through to its class name.
constexpr RawDesignType kRawDesignTypes[] = {
    {"view", 'F', "folder"},       {"view", 'G', "navigator"},
    {"view", '^', "sharedcolumn"}, {"view", 0, "view"},
    {"form", 'W', "page"},         {"form", '#', "frameset"},
    {"filter", 'm', "outline"},    {"sharedfield", 0, "sharedfield"},
};

}  // namespace

KeptDesign KeptDesignOf(const XmlNode &element)
{
    if (element.name != "note") {
        const std::string *name = element.Attribute("name");
        return {element.name, name ? admin::DecodeTitle(*name).name : std::string()};
    }
    const std::string *attribute = element.Attribute("class");
    const std::string noteClass = attribute ? *attribute : std::string();
    const std::string name = admin::DecodeTitle(RawItemText(element, "$TITLE")).name;
    const std::string flags = RawItemText(element, "$Flags");
    for (const RawDesignType &type : kRawDesignTypes) {
        if (type.noteClass == noteClass &&
            (type.flag == 0 || flags.find(type.flag) != std::string::npos))
            return {std::string(type.tag), name};
    }
    return {noteClass.empty() ? element.name : noteClass, name};
}

// A kept element gets KeptNameKey and is labelled with its name as written. The database script
// gets one fixed key, so two of them collide unless both carry UNIDs. Every other modelled note
// except a document gets its kind's number and folded decoded title, which never equals a kept key
// because an XML tag cannot begin with a digit. Documents get no name key.
NoteIdentity IdentityOf(const XmlNode &element, const std::optional<NoteContent> &content)
{
    NoteIdentity identity;
    identity.unid = NoteinfoUnid(element);
    std::string name;
    if (!content) {
        identity.nameKey = KeptNameKey(element);
        const std::string *attribute = element.Attribute("name");
        name = attribute ? *attribute : RawItemText(element, "$TITLE");
    } else if (content->kind == admin::NoteKind::DatabaseScript) {
        identity.nameKey = "databasescript";
    } else if (content->kind != admin::NoteKind::Document) {
        const admin::Item *title = content->Find("$TITLE");
        name = title && !title->texts.empty() ? admin::DecodeTitle(title->texts.front()).name
                                              : std::string();
        if (!name.empty())
            identity.nameKey = std::to_string(static_cast<int>(content->kind)) + " " + Folded(name);
    }
    const std::string *noteClass = element.Attribute("class");
    identity.label = "<" + element.name + (noteClass ? " class='" + *noteClass + "'" : "") + ">";
    if (!name.empty()) identity.label += " \"" + name + "\"";
    if (!identity.unid.empty()) identity.label += " (UNID " + identity.unid + ")";
    return identity;
}

// emplace keeps the first element of each UNID and each key, so every error names the earliest
// one; each identity pointer must be non-null.
void RefuseRepeatedNotes(const std::vector<IdentifiedElement> &elements)
{
    std::map<std::string, const IdentifiedElement *> byUnid;
    std::map<std::string, const IdentifiedElement *> byName;
    for (const IdentifiedElement &element : elements) {
        const NoteIdentity &identity = *element.identity;
        const IdentifiedElement *first = nullptr;
        if (!identity.unid.empty()) {
            const auto [found, added] = byUnid.emplace(identity.unid, &element);
            if (!added) first = found->second;
        }
        if (!first && !identity.nameKey.empty()) {
            const auto [found, added] = byName.emplace(identity.nameKey, &element);
            // Two elements with the same key but both carrying UNIDs are distinct notes, since a
            // shared UNID was caught above. So form Order with UNID X followed by form Order
            // without a UNID throws at the second; with UNIDs X and Y both pass.
            const bool bothNamedByUnid =
                !identity.unid.empty() && !found->second->identity->unid.empty();
            if (!added && !bothNamedByUnid) first = found->second;
        }
        if (first)
            throw Error(element.file, element.line,
                        identity.label + " names the same note as " + first->identity->label +
                            " at " + first->file + ":" + std::to_string(first->line) +
                            "; an import names each note once");
    }
}

}  // namespace dxl::detail
