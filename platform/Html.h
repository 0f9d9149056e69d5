#pragma once
// HTML from outside documents (feed titles and descriptions) reduced to a text subset that a
// text field shows safely: bold (b, strong), italic (i, em), underline (u), line breaks (br),
// paragraphs (p; div, headings, list items, block quotes and table rows become paragraphs too),
// and character references. Links keep their text in the text's own style. Every attribute goes,
// and so does every other tag: scripts, styles and the like with all they hold; images, frames,
// objects and form fields; table, font and size markup (their text stays). So a document cannot
// name anything to be loaded, set sizes, fonts or colours, or make its text larger than the
// field's own type.
//
// A pure function of the text, so that it can be run on any input.

#include <QString>

namespace platform {

QString textSubsetHtml(const QString& html);

} // namespace platform
