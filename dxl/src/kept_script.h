// The database script in the shapes Domino keeps it, and the one text the store holds for it.
// Designer writes a <databasescript> with one <code event='...'> per event; the store joins
// their code into the script editor's layout, where each event is a section opened by its
// marker line, because that is the text the engine's patch rules work on. A raw filter note
// holds the text in $DBScript, written by Domino line by line with one <break/> at its end.
// A script the suite changed goes back in its own shape: only the events and lines that
// changed are written, every other byte as read.
#pragma once

#include "note_content.h"

#include "dxl/xml.h"

#include "notes/admin.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dxl::detail {

// Whether a <databasescript> keeps its script per event, as Designer writes it, rather than
// as one text already in the script editor's layout (marker lines and all) in its only <code>.
bool HoldsEventScripts(const XmlNode &element);

// The events' code as one text in the script editor's layout: the (Options), (Forward) and
// (Declarations) sections, always there as the editor keeps them, then a section a routine
// event in the element's order. The (Forward) section declares the routines, as the editor
// declares them. Throws Error (file and line) for an event named twice, an
// event name that cannot name a section, or code holding a line that reads as a marker.
std::string JoinedEventScripts(const XmlNode &element, const std::string &file);

// The script a raw $DBScript <text> holds: its line breaks, literal or <break/>, each as "\n",
// except the one <break/> that ends a text written line by line, which ends the item only.
std::string RawScriptText(const XmlNode &text);

// The $DBScript item of a database script written as a note, as Domino writes it: the lines
// as they are, one <break/> at the end, not a summary item.
XmlNode RawScriptItem(const std::string &script);

// The kept text (element read from it) with its database script brought in line with the
// note's: changed events get their new code, events the script gained get a <code> after
// the one before them, a raw $DBScript its new lines in the layout it had; every other byte
// stays as read. Nothing when the script did not change or the element keeps it as one text.
// Declarations the (Forward) section gained are not written: Designer declares routines itself.
// Throws Error (file and the element's line) for a change its events cannot show: an event
// gone, lines outside any section or in the (Forward) section other than declarations.
std::optional<std::string> PatchedScript(std::string_view text, const XmlNode &element,
                                         const NoteContent &stored,
                                         const std::vector<notes::admin::Item> &current,
                                         const std::string &file);

// The script of an element patched by PatchedScript (its text read again) taken into the
// note's items: it is what the element now says of the script, the declarations Designer
// makes itself left out.
void TakePatchedScript(const NoteContent &patched, std::vector<notes::admin::Item> &current);

}  // namespace dxl::detail
