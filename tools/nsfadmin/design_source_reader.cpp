/*
 * Parses one design source XML file into a DesignElement and reads whole folders of such files.
 * SourceParser makes a single pass over a QXmlStreamReader: each read method starts on its
 * element's start tag and returns after its end tag, checking attributes, children and text as it
 * goes. The first problem throws a DesignSourceError carrying the reader's current line.
 * readDesignFolder reads each *.xml file through readDesignSourceFile, parses it, and rejects a
 * second source with the same kind and case-insensitive name.
 */
#include "design_source_reader.h"

#include "design_source_file.h"

#include <QDateTime>
#include <QDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

namespace nsfadmin {

DesignSourceError::DesignSourceError(const std::string &file, int line, const std::string &message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), line_(line)
{}

namespace {

std::string utf8(const QString &text) { return text.toStdString(); }
std::string utf8(QStringView text) { return text.toString().toStdString(); }

// Lowercases byte by byte. The cast to unsigned char keeps bytes above 127 from reaching
// std::tolower as negative values, which it does not accept.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Items the importer writes from other parts of a source; a source may not set them directly.
std::optional<std::string> reservedItemHint(const std::string &itemName)
{
    // The match ignores case, so "$BODY" or "$Title" is caught too.
    const std::string name = lower(itemName);
    if (name == "$title")
        return "the element's name and aliases come from its name and alias attributes";
    if (name == "$body") return "a form body is written with <body>";
    if (name == "$flags") return "the design flags follow from the element kind";
    if (name == "$dbscript" || name == "$scriptlib" || name == "$lotusscript")
        return "LotusScript is written with <code><lotusscript>";
    return std::nullopt;
}

// Holds one reader for the whole file. Each method expects the reader on the start tag of the
// element it handles and leaves it on that element's end tag, so the caller can go on with the
// next sibling.
class SourceParser {
public:
    SourceParser(const QByteArray &xml, std::string fileName)
        : reader_(xml), fileName_(std::move(fileName))
    {}

    // The order matters: the root's start tag must be current before its kind and attributes are
    // read. readToEnd still reads the rest of the file, so a later DTD or malformed XML fails the
    // whole source.
    DesignElement parse()
    {
        DesignElement element;
        element.sourceFile = fileName_;
        readRootStart();
        element.kind = rootKind();
        readRoot(element);
        readToEnd();
        return element;
    }

private:
    // The line is the reader's position when the error is raised, so messages point at the token
    // being read, not at where its element began.
    [[noreturn]] void fail(const std::string &message) const
    {
        throw DesignSourceError(fileName_, static_cast<int>(reader_.lineNumber()), message);
    }

    [[noreturn]] void failMalformed() const
    {
        fail("malformed XML: " + utf8(reader_.errorString()));
    }

    std::string elementName() const { return utf8(reader_.name()); }

    void rejectDtd() const
    {
        if (reader_.tokenType() == QXmlStreamReader::DTD)
            fail("document type declarations are not supported");
    }

    // Skips the prolog (XML declaration, comments, processing instructions) up to the first start
    // tag. It rejects a DTD and any text that is not white space; input that ends first is either
    // malformed or holds no element.
    void readRootStart()
    {
        while (!reader_.atEnd()) {
            switch (reader_.readNext()) {
            case QXmlStreamReader::StartElement: return;
            case QXmlStreamReader::Invalid: failMalformed();
            case QXmlStreamReader::DTD: rejectDtd(); break;
            case QXmlStreamReader::Characters:
                if (!reader_.isWhitespace()) fail("text before the root element");
                break;
            default: break;
            }
        }
        if (reader_.hasError()) failMalformed();
        fail("the file holds no design element");
    }

    // Compares the element's local name exactly, so <Form> is rejected as unknown.
    DesignKind rootKind() const
    {
        static const std::map<std::string, DesignKind> kinds{
            {"form", DesignKind::Form},
            {"subform", DesignKind::Subform},
            {"agent", DesignKind::Agent},
            {"scriptlibrary", DesignKind::ScriptLibrary},
            {"databasescript", DesignKind::DatabaseScript},
        };
        const auto found = kinds.find(elementName());
        if (found == kinds.end())
            fail("unknown design element <" + elementName() +
                 ">; expected form, subform, agent, scriptlibrary or databasescript");
        return found->second;
    }

    void readToEnd()
    {
        while (!reader_.atEnd()) {
            reader_.readNext();
            rejectDtd();
        }
        if (reader_.hasError()) failMalformed();
    }

    // Attribute names are compared as written, prefix included, and an empty list allows no
    // attribute at all. The check applies to the element the reader is on, so it must run before
    // that element's children are read.
    void checkAttributes(std::initializer_list<const char *> allowed) const
    {
        for (const QXmlStreamAttribute &attribute : reader_.attributes()) {
            const std::string name = utf8(attribute.qualifiedName());
            const bool known = std::any_of(allowed.begin(), allowed.end(),
                                           [&](const char *a) { return name == a; });
            if (!known) fail("unknown attribute " + name + " on <" + elementName() + ">");
        }
    }

    // A present but empty attribute gives an empty string, which callers treat differently from a
    // missing one.
    std::optional<std::string> attribute(const char *name) const
    {
        const QXmlStreamAttributes attributes = reader_.attributes();
        if (!attributes.hasAttribute(QLatin1String(name))) return std::nullopt;
        return utf8(attributes.value(QLatin1String(name)));
    }

    std::string requiredName() const
    {
        const std::optional<std::string> value = attribute("name");
        // The name is trimmed before the check, so name="  Main " gives "Main" and name="   "
        // fails like a missing name.
        const std::string name = value ? utf8(QString::fromStdString(*value).trimmed()) : "";
        if (name.empty()) fail("<" + elementName() + "> needs a non-empty name attribute");
        return name;
    }

    bool flag(const char *name) const
    {
        const std::optional<std::string> value = attribute(name);
        // Only the exact words true and false are accepted. A missing attribute counts as false,
        // while "True" or "1" fails.
        if (!value || *value == "false") return false;
        if (*value == "true") return true;
        fail("attribute " + std::string(name) + " must be true or false, not \"" + *value + "\"");
    }

    // Runs onChild for every child element of the current one; text other than white space
    // is an error. Returns after the current element's end tag.
    void forEachChild(const std::function<void(const std::string &)> &onChild)
    {
        // The parent's name is taken first because during the loop the reader sits on other
        // tokens. Each onChild must consume its child through the child's end tag; otherwise that
        // end tag would be taken as the parent's and the loop would return early.
        const std::string parent = elementName();
        while (!reader_.atEnd()) {
            switch (reader_.readNext()) {
            case QXmlStreamReader::StartElement: onChild(elementName()); break;
            case QXmlStreamReader::EndElement: return;
            case QXmlStreamReader::Characters:
                if (!reader_.isWhitespace()) fail("unexpected text in <" + parent + ">");
                break;
            case QXmlStreamReader::Invalid: failMalformed();
            default: break;
            }
        }
        // Running out of input before the end tag means the document was cut short.
        failMalformed();
    }

    // The character data of an element that may hold text only, exactly as written.
    QString readTextOnly()
    {
        // Consecutive character tokens are joined and comments are skipped, so "a<!--x-->b" reads
        // as "ab". Since a nested start tag fails, the first end tag seen is this element's own.
        const std::string parent = elementName();
        QString text;
        while (!reader_.atEnd()) {
            switch (reader_.readNext()) {
            case QXmlStreamReader::Characters: text += reader_.text(); break;
            case QXmlStreamReader::StartElement:
                fail("<" + parent + "> holds text only; <" + elementName() +
                     "> is not allowed here");
            case QXmlStreamReader::EndElement: return text;
            case QXmlStreamReader::Invalid: failMalformed();
            default: break;
            }
        }
        failMalformed();
    }

    void readEmpty()
    {
        // White space alone counts as empty. After readTextOnly the reader is on this element's
        // end tag, which has the same name, so the message names the right element.
        if (!readTextOnly().trimmed().isEmpty()) fail("<" + elementName() + "> must be empty");
    }

    [[noreturn]] void failUnknownChild(const std::string &parent, const std::string &child) const
    {
        fail("unknown element <" + child + "> in <" + parent + ">");
    }

    void readRoot(DesignElement &element)
    {
        const std::string root = elementName();
        // Only the database script has no name. Forms and subforms take a <body>; every other kind
        // takes <code> instead.
        const bool named = element.kind != DesignKind::DatabaseScript;
        const bool hasBody =
            element.kind == DesignKind::Form || element.kind == DesignKind::Subform;
        if (named) {
            checkAttributes({"name", "alias"});
            element.name = requiredName();
            // '|' is the separator that splitAliases uses, so a name holding one could not be told
            // apart from its aliases.
            if (element.name.find('|') != std::string::npos)
                fail("a name may not contain \"|\"; aliases go into the alias attribute");
            if (const std::optional<std::string> aliases = attribute("alias"))
                element.aliases = splitAliases(*aliases);
        } else {
            checkAttributes({});
        }

        bool sawBody = false;
        std::map<std::string, int> itemLines;
        forEachChild([&](const std::string &child) {
            if (child == "item") {
                DesignItem item = readItem();
                if (!itemLines.emplace(lower(item.name), item.line).second)
                    fail("item " + item.name + " appears twice (first on line " +
                         std::to_string(itemLines[lower(item.name)]) + ")");
                element.items.push_back(std::move(item));
            } else if (child == "body" && hasBody) {
                if (sawBody) fail("<" + root + "> has more than one <body>");
                sawBody = true;
                readBody(element.body);
            } else if (child == "code" && !hasBody) {
                if (element.lotusScript) fail("<" + root + "> has more than one <code>");
                element.lotusScript = readCode();
            } else {
                failUnknownChild(root, child);
            }
        });
        // Checked after all children, since <code> may come after the items. A form without <body>
        // is accepted with an empty body.
        if (!hasBody && !element.lotusScript)
            fail("<" + root + "> needs a <code> element with its LotusScript");
    }

    // Splits on '|' and trims each piece: "A | B" gives {"A", "B"}, while "A||B" or a trailing "|"
    // fails on the empty piece.
    std::vector<std::string> splitAliases(const std::string &text) const
    {
        std::vector<std::string> aliases;
        for (const QString &piece : QString::fromStdString(text).split(QLatin1Char('|'))) {
            const QString alias = piece.trimmed();
            if (alias.isEmpty()) fail("empty alias in \"" + text + "\"");
            aliases.push_back(utf8(alias));
        }
        return aliases;
    }

    DesignItem readItem()
    {
        checkAttributes({"name", "summary", "names", "readers", "authors", "protected"});
        DesignItem item;
        // Taken at the item's start tag, before its children move the reader, so a duplicate
        // report points at where the first item began.
        item.line = static_cast<int>(reader_.lineNumber());
        item.name = requiredName();
        if (const std::optional<std::string> hint = reservedItemHint(item.name))
            fail("item " + item.name + " cannot be set directly: " + *hint);
        item.flags.summary = flag("summary");
        item.flags.names = flag("names");
        item.flags.readers = flag("readers");
        item.flags.authors = flag("authors");
        item.flags.protectedItem = flag("protected");

        // Exactly one child is allowed, and it is the value; its element name picks the kind in
        // readItemValue.
        bool sawValue = false;
        forEachChild([&](const std::string &child) {
            if (sawValue) fail("item " + item.name + " has more than one value element");
            sawValue = true;
            readItemValue(child, item);
        });
        if (!sawValue)
            fail("item " + item.name +
                 " has no value (text, textlist, number, numberlist, "
                 "datetime or datetimelist)");
        return item;
    }

    // The single and list forms give the same kind, and only the count of values tells them apart
    // later. An empty list holds no values, and a one-entry list holds as many as the single form.
    void readItemValue(const std::string &valueElement, DesignItem &item)
    {
        checkAttributes({});
        if (valueElement == "text") {
            item.kind = ItemValueKind::Text;
            item.texts.push_back(utf8(readTextOnly()));
        } else if (valueElement == "number") {
            item.kind = ItemValueKind::Number;
            item.numbers.push_back(readNumber());
        } else if (valueElement == "datetime") {
            item.kind = ItemValueKind::Time;
            item.times.push_back(readTime());
        } else if (valueElement == "textlist") {
            item.kind = ItemValueKind::Text;
            readList("text", [&] { item.texts.push_back(utf8(readTextOnly())); });
        } else if (valueElement == "numberlist") {
            item.kind = ItemValueKind::Number;
            readList("number", [&] { item.numbers.push_back(readNumber()); });
        } else if (valueElement == "datetimelist") {
            item.kind = ItemValueKind::Time;
            readList("datetime", [&] { item.times.push_back(readTime()); });
        } else {
            failUnknownChild("item", valueElement);
        }
    }

    // Every child must be an entryName element with no attributes; a list with no entries is
    // accepted.
    void readList(const char *entryName, const std::function<void()> &readEntry)
    {
        const std::string list = elementName();
        forEachChild([&](const std::string &child) {
            if (child != entryName) failUnknownChild(list, child);
            checkAttributes({});
            readEntry();
        });
    }

    double readNumber()
    {
        const QString text = readTextOnly().trimmed();
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value)) fail("\"" + utf8(text) + "\" is not a number");
        return value;
    }

    // The time is only checked here; the trimmed text is kept, and the importer converts it to
    // milliseconds.
    std::string readTime()
    {
        const QString text = readTextOnly().trimmed();
        if (!QDateTime::fromString(text, Qt::ISODate).isValid())
            fail("\"" + utf8(text) +
                 "\" is not an ISO 8601 date and time such as "
                 "2026-12-16T08:30:00Z");
        return utf8(text);
    }

    // Expects at most one <richtext> inside <body>. Its paragraphs and subform references are
    // appended to body in document order, and a <body> without <richtext> leaves body empty.
    void readBody(std::vector<RichTextElement> &body)
    {
        checkAttributes({});
        bool sawRichText = false;
        forEachChild([&](const std::string &child) {
            if (child != "richtext") failUnknownChild("body", child);
            if (sawRichText) fail("<body> has more than one <richtext>");
            sawRichText = true;
            checkAttributes({});
            forEachChild([&](const std::string &part) {
                if (part == "par")
                    readParagraph(body);
                else if (part == "subformref")
                    body.push_back(readSubformRef());
                else
                    failUnknownChild("richtext", part);
            });
        });
    }

    // A paragraph becomes its text (white space collapsed, as a form shows it), followed by
    // the fields and subform references written inside it.
    void readParagraph(std::vector<RichTextElement> &body)
    {
        checkAttributes({});
        // The paragraph is pushed before the fields inside it so that it comes first. It is
        // reached later by index because pushing those fields may reallocate the vector.
        const std::size_t paragraphIndex = body.size();
        body.push_back({RichTextElement::Kind::Paragraph, {}, FieldType::Text});
        QString text;
        while (!reader_.atEnd()) {
            switch (reader_.readNext()) {
            case QXmlStreamReader::Characters: text += reader_.text(); break;
            case QXmlStreamReader::StartElement:
                if (elementName() == "field")
                    body.push_back(readField());
                else if (elementName() == "subformref")
                    body.push_back(readSubformRef());
                else
                    failUnknownChild("par", elementName());
                break;
            case QXmlStreamReader::EndElement:
                // simplified trims the text and collapses runs of white space. For example, "Name:
                // <field .../>  here" joins to "Name:   here" and is stored as "Name: here".
                body[paragraphIndex].text = utf8(text.simplified());
                return;
            case QXmlStreamReader::Invalid: failMalformed();
            default: break;
            }
        }
        failMalformed();
    }

    RichTextElement readField()
    {
        checkAttributes({"name", "type"});
        RichTextElement field{RichTextElement::Kind::Field, requiredName(), FieldType::Text};
        // A missing type becomes the empty word, which fails below with the list of known
        // spellings.
        const std::string typeName = attribute("type").value_or("");
        const std::optional<FieldType> type = fieldTypeFromName(typeName);
        if (!type)
            fail("field " + field.text + " has the unknown type \"" + typeName +
                 "\"; known types: " + fieldTypeNameList());
        field.fieldType = *type;
        readEmpty();
        return field;
    }

    RichTextElement readSubformRef()
    {
        checkAttributes({"name"});
        RichTextElement reference{RichTextElement::Kind::SubformRef, requiredName(),
                                  FieldType::Text};
        readEmpty();
        return reference;
    }

    // The script text exactly as written, except for one line feed right after the opening
    // tag, so that a script may start on its own line.
    std::string readCode()
    {
        checkAttributes({});
        std::optional<std::string> script;
        forEachChild([&](const std::string &child) {
            if (child != "lotusscript") failUnknownChild("code", child);
            if (script) fail("<code> has more than one <lotusscript>");
            checkAttributes({});
            QString text = readTextOnly();
            // Only one line feed is dropped, so a script that opens with a blank line still starts
            // with one.
            if (text.startsWith(QLatin1Char('\n'))) text.remove(0, 1);
            script = utf8(text);
        });
        if (!script) fail("<code> needs a <lotusscript> element");
        return *script;
    }

    QXmlStreamReader reader_;
    std::string fileName_;
};

// Kind plus lowercased name, with aliases left out. Form "Main" and form "main" clash, but form
// "Main" and subform "Main" do not; every database script gets "databasescript ", so two of them
// clash.
std::string identity(const DesignElement &element)
{
    return std::string(designKindName(element.kind)) + " " + lower(element.name);
}

}  // namespace

DesignElement readDesignSource(const QByteArray &xml, const std::string &fileName)
{
    return SourceParser(xml, fileName).parse();
}

std::vector<DesignElement> readDesignFolder(const QString &folder)
{
    const QDir dir(folder);
    // An empty path is refused outright rather than read as the current folder.
    if (folder.isEmpty() || !dir.exists())
        throw DesignSourceError(utf8(folder), 0, "no such folder");
    // Every entry, links and devices included: readDesignSourceFile decides what is a source.
    const QStringList files =
        dir.entryList({QStringLiteral("*.xml")},
                      QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);

    std::vector<DesignElement> elements;
    std::map<std::string, std::string> seen;  // identity -> file that defined it
    for (const QString &file : files) {
        const std::optional<QByteArray> content = readDesignSourceFile(folder, file);
        if (!content) continue;
        const std::string path = utf8(dir.filePath(file));
        DesignElement element = readDesignSource(*content, path);
        const auto [previous, added] = seen.emplace(identity(element), path);
        if (!added)
            throw DesignSourceError(path, 1,
                                    std::string("the ") + designKindName(element.kind) +
                                        " is already defined in " + previous->second);
        elements.push_back(std::move(element));
    }
    // Also reached when every *.xml entry was skipped, for example a folder holding only
    // subfolders named *.xml.
    if (elements.empty())
        throw DesignSourceError(utf8(folder), 0, "the folder holds no design sources (*.xml)");
    return elements;
}

}  // namespace nsfadmin
