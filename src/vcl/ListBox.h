// A list of text lines, appended to and never sorted.
#pragma once

#include "vcl/Control.h"

#include <string>

class TListBox;

// The lines of a list box.
class TListBoxItems {
public:
    explicit TListBoxItems(TListBox& owner) : owner_(owner) {}

    // Appends a line at the end, without scrolling the list to it.
    // Throws EOutOfResources "Impossible d'insérer une ligne" when the list takes no more lines.
    void Add(const std::string& line);
    int Count() const;

private:
    TListBox& owner_;
};

class TListBox : public TControl {
public:
    TListBox(TForm& parent, const TControlDescription& description);

    void LayOut(const TForm& parent) override;

    // From now on the list scrolls sideways as far as its widest line, measured again when the
    // font changes with the display's scale: for lines that are longer than the list is wide.
    void ScrollToWidestLine();

    TListBoxItems Items{*this};

private:
    bool scrollsToWidestLine_ = false;

    int WidestLine() const;
    // After the font: a new font sets the list's own item height.
    void UseItemHeight(int dpi);
};
