#ifndef TABLELISTROLES_H
#define TABLELISTROLES_H

// The item roles the widget set's list (KxTableList) reads from a model, and
// the kind word a model answers for the kind role.
namespace tablelistroles {

constexpr int KindRole = 258;      // the kind word, one per model
constexpr int PictureRole = 259;   // the row's picture
constexpr int TextRole = 262;      // the row's text
constexpr int HighlightRole = 266; // whether the row is highlighted

constexpr int TextRows = 0xF000;    // kind word: rows without a picture
constexpr int PictureRows = 0xF00F; // kind word: rows with one

} // namespace tablelistroles

#endif
